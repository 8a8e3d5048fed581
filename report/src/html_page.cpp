/*
 * Writes the fixed text around the page's body. The text before the body is split in two where the
 * title goes: the first constant ends just after the opening title tag, and the second begins with
 * the closing one. No state is kept between the two functions, so the caller has to write the
 * start once, then the body's content, then the end. The style sheet selects by class names that
 * the writers of the body spell out again, such as row, share, pct and notes; a name changed on
 * one side alone loses its styling without an error.
 */
#include "html_page.h"

#include "report/output_writer.h"

namespace varnolt::report {
namespace {

// No source is allowed for anything but the style sheet below: no script,
// font, image, frame or connection, not even from the page's own folder.
// The style sheet is inline and its own, so "unsafe-inline" lets in no one
// else's; every document text on the page is escaped.
const std::string_view kOpening =
    "<!DOCTYPE html>\n"
    "<html lang=\"en\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'; "
    "base-uri 'none'; form-action 'none'\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    "<meta name=\"color-scheme\" content=\"light dark\">\n"
    "<meta name=\"generator\" content=\"Varnolt Analyzer\">\n"
    "<title>";

// Every colour drawn on the page, the rules and the bars' tracks among
// them, stands out from the page's background by a contrast of 3:1 or more
// in both schemes, and a bar's fill from its track.
const std::string_view kStyle = R"css(</title>
<style>
:root {
  color-scheme: light dark;
  --page: #fbfbf9; --ink: #1d2330; --muted: #5b6472; --rule: #858d99;
  --track: #858d99; --done: #0b3f22; --line: #1f5fae; --goal: #b5472b; --bar: #3f7bbd;
}
@media (prefers-color-scheme: dark) {
  :root {
    --page: #16191e; --ink: #e4e7ec; --muted: #9aa3b1; --rule: #646c79;
    --track: #646c79; --done: #8be3b0; --line: #6ea8ee; --goal: #e2825f; --bar: #5b96d9;
  }
}
* { box-sizing: border-box; }
body {
  max-width: 66rem; margin: 0 auto; padding: 1.5rem 1.25rem 3rem;
  background: var(--page); color: var(--ink);
  font: 15px/1.45 system-ui, "Segoe UI", Roboto, "DejaVu Sans", "Liberation Sans", sans-serif;
}
h1 { font-size: 1.6rem; margin: 0 0 .2rem; overflow-wrap: anywhere; white-space: pre-wrap; }
h2 { font-size: 1.1rem; margin: 1.8rem 0 .6rem; }
.source, .empty, figcaption { color: var(--muted); overflow-wrap: anywhere; }
.source { margin: 0 0 .9rem; }
.totals .share { display: flex; align-items: center; gap: .75rem; }
.totals progress { flex: 1; height: 1rem; }
.totals .pct { font-size: 1.15rem; font-weight: 700; }
.totals .hours { display: block; color: var(--muted); }
.tops { list-style: none; margin: 1rem 0 0; padding: 0; }
progress {
  -webkit-appearance: none; appearance: none; width: 9rem; height: .7rem; vertical-align: baseline;
  border: 1px solid var(--rule); border-radius: .35rem; background: var(--track); overflow: hidden;
  print-color-adjust: exact; -webkit-print-color-adjust: exact;
}
progress::-webkit-progress-bar { background: var(--track); }
progress::-webkit-progress-value { background: var(--done); }
progress::-moz-progress-bar { background: var(--done); }
.row {
  display: grid; grid-template-columns: 1.1rem minmax(0, 1fr) auto; column-gap: .5rem;
  align-items: baseline; padding: .28rem 0;
}
.row::before { content: ""; grid-column: 1; color: var(--muted); }
summary { list-style: none; cursor: pointer; }
summary::-webkit-details-marker { display: none; }
summary.row::before { content: "\25B8"; }
details[open] > summary.row::before { content: "\25BE"; }
.name { grid-column: 2; font-weight: 600; overflow-wrap: anywhere; white-space: pre-wrap; }
.name:empty::before { content: "(no name)"; font-weight: 400; font-style: italic; color: var(--muted); }
.share { grid-column: 3; white-space: nowrap; font-variant-numeric: tabular-nums; }
.pct { display: inline-block; min-width: 5.2em; text-align: right; }
.figures { grid-column: 2 / 4; color: var(--muted); font-size: .87rem; font-variant-numeric: tabular-nums; }
.notes {
  margin: .1rem 0 .4rem 1.6rem; padding-left: .6rem; border-left: 3px solid var(--rule);
  white-space: pre-wrap; overflow-wrap: anywhere; font-size: .93rem;
}
/* A task off the screen is not laid out until it comes near. */
.task { content-visibility: auto; contain-intrinsic-size: auto 2.6rem; }
.sub { margin-left: .5rem; padding-left: .9rem; border-left: 1px solid var(--rule); }
.list { list-style: none; margin: 0; padding: 0; }
.list > .task + .task { border-top: 1px solid var(--rule); }
figure { margin: 0 0 1rem; }
.plot-frame { overflow-x: auto; }
/* Not narrower than this, the chart's text keeps 11 px or more. */
.plot { display: block; width: 100%; min-width: 780px; height: auto; }
.plot text { fill: var(--muted); font-size: 13px; font-family: inherit; }
.plot .axis-title { fill: var(--ink); }
.plot .grid line { stroke: var(--rule); }
.plot .axis { stroke: var(--muted); }
.plot .goal { stroke: var(--goal); stroke-width: 1.5; stroke-dasharray: 6 4; }
.plot .goal-label { fill: var(--goal); }
.plot .steps { fill: none; stroke: var(--line); stroke-width: 2; }
.plot .points circle { fill: var(--line); }
.plot .bars rect { fill: var(--bar); }
.figures-table > summary { color: var(--muted); }
.figures-table > summary::before { content: "\25B8  "; }
.figures-table[open] > summary::before { content: "\25BE  "; }
.figures-table table { border-collapse: collapse; margin: .4rem 0; font-variant-numeric: tabular-nums; }
.figures-table th, .figures-table td { padding: .15rem .8rem .15rem 0; text-align: right; }
.figures-table th[scope="row"], .figures-table th:first-child { text-align: left; font-weight: 400; }
.figures-table thead th { border-bottom: 1px solid var(--rule); }
@media (max-width: 36rem) {
  .share { grid-column: 2 / 4; }
  progress { width: 6rem; }
}
@media print {
  :root {
    --page: #fff; --ink: #000; --muted: #444; --rule: #858d99;
    --track: #858d99; --done: #0b3f22; --line: #1f5fae; --goal: #b5472b; --bar: #3f7bbd;
  }
  body { max-width: none; padding: 0; font-size: 10.5pt; }
  .chart figure { break-inside: avoid; }
  .plot { min-width: 0; }
  .row, .notes { break-inside: avoid; }
  summary.row::before, details[open] > summary.row::before { content: ""; }
  details::details-content, .task { content-visibility: visible; }
  details::details-content { display: block; }
}
</style>
</head>
<body>
)css";

}  // namespace

// The three appends make one unbroken stretch of HTML, and their order is fixed by the way the
// constants are cut. The output stops just after the line of the opening body tag, so the caller's
// next append is already body content.
void WritePageStart(std::string_view title, OutputWriter& out) {
  // The order inside this constant matters. The character set is declared before the title, so the
  // title's bytes beyond ASCII are read as UTF-8. The policy stands before the style element,
  // because a policy given in a meta element does not govern what precedes it.
  out.append(kOpening);
  // A browser resolves character references inside a title but reads no tags there, so an escaped
  // ampersand shows as a plain one. The text goes in as it is: escaping it again here would show
  // the references themselves, and an unescaped closing title tag would end the title early.
  out.append(title);
  // The colours are custom properties of the root, set once for light, again for dark and again
  // for print. These blocks have equal specificity, so the later one wins: print has to stay after
  // dark, or a reader with a dark scheme would print pale text on a dark ground. The constant is a
  // raw string, so the backslashes of the arrow escapes reach the browser as CSS escapes; in an
  // ordinary literal C++ would read them as octal ones.
  out.append(kStyle);
}

// Elements that the caller opened in the body must be closed before this call; only the body and
// the html element, both opened by WritePageStart, are closed here.
void WritePageEnd(OutputWriter& out) {
  out.append("</body>\n</html>");
  out.endLine();
}

}  // namespace varnolt::report
