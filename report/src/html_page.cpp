/*
 * Supplies the fixed frame of the HTML page: the head with its policy and style sheet, and the
 * closing tags. WritePageStart has to come before any section and WritePageEnd after the last one,
 * since the first leaves the body element open and the second closes it. Between them the sections
 * are written as direct children of the body, whose flex layout decides the order in which they
 * are shown. Nothing is kept between the two calls, so the caller alone is responsible for their
 * order.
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

// The sections follow one another in the page as they are written, tasks
// before the chart, which needs them all; the chart is shown first.
const std::string_view kStyle = R"css(</title>
<style>
:root {
  color-scheme: light dark;
  --page: #fbfbf9; --ink: #1d2330; --muted: #5b6472; --rule: #d5d9e0;
  --track: #e3e7ed; --done: #2f7d4f; --line: #1f5fae; --goal: #b5472b; --bar: #4a86c8;
}
@media (prefers-color-scheme: dark) {
  :root {
    --page: #16191e; --ink: #e4e7ec; --muted: #9aa3b1; --rule: #363c46;
    --track: #2b3038; --done: #52b57d; --line: #6ea8ee; --goal: #e2825f; --bar: #5b96d9;
  }
}
* { box-sizing: border-box; }
body {
  display: flex; flex-direction: column; max-width: 66rem; margin: 0 auto; padding: 1.5rem 1.25rem 3rem;
  background: var(--page); color: var(--ink);
  font: 15px/1.45 system-ui, "Segoe UI", Roboto, "DejaVu Sans", "Liberation Sans", sans-serif;
}
header { order: 1; }
.chart { order: 2; }
.tasks { order: 3; }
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
.sub { margin-left: .5rem; padding-left: .9rem; border-left: 1px solid var(--rule); }
.list { list-style: none; margin: 0; padding: 0; }
.list > .task + .task { border-top: 1px solid var(--rule); }
figure { margin: 0; }
.plot { display: block; width: 100%; height: auto; }
.plot text { fill: var(--muted); font-size: 12px; font-family: inherit; }
.plot .axis-title { fill: var(--ink); }
.plot .grid line { stroke: var(--rule); }
.plot .axis { stroke: var(--muted); }
.plot .goal { stroke: var(--goal); stroke-width: 1.5; stroke-dasharray: 6 4; }
.plot .goal-label { fill: var(--goal); }
.plot .steps { fill: none; stroke: var(--line); stroke-width: 2; }
.plot .points circle { fill: var(--line); }
.plot .bars rect { fill: var(--bar); }
@media (max-width: 36rem) {
  .share { grid-column: 2 / 4; }
  progress { width: 6rem; }
}
@media print {
  :root {
    --page: #fff; --ink: #000; --muted: #444; --rule: #bbb;
    --track: #eee; --done: #2f7d4f; --line: #1f5fae; --goal: #b5472b; --bar: #4a86c8;
  }
  body { max-width: none; padding: 0; font-size: 10.5pt; }
  .chart { break-inside: avoid; }
  .row, .notes { break-inside: avoid; }
  summary.row::before, details[open] > summary.row::before { content: ""; }
  details::details-content { content-visibility: visible; display: block; }
}
</style>
</head>
<body>
)css";

}  // namespace

// The title is written as passed, so it must already be escaped for HTML and be in UTF-8, the
// charset that the head declares.
void WritePageStart(std::string_view title, OutputWriter& out) {
  // The charset and the policy stand before the title: a browser looks for the charset only near
  // the start of the page, and a policy in a meta element governs only what follows it. A long
  // title can push neither of them back.
  out.append(kOpening);
  // The opening text ends in the title's start tag and the style text begins with its end tag, so
  // the three parts have to follow one another with nothing in between.
  out.append(title);
  // The colours are variables set three times on the root: light, dark and print. The print set
  // comes last and so wins over the dark one on paper. A new section of the body needs an order of
  // its own, as the default of 0 would show it above the header. Names and notes keep their white
  // space, so line breaks added to their markup would be visible, and a name gets the "(no name)"
  // text only when its element is completely empty. In print, closed details are opened so that
  // their contents reach the paper.
  out.append(kStyle);
}

// Elements that the sections opened must be closed by then, as only the body and the document are
// closed here.
void WritePageEnd(OutputWriter& out) {
  out.append("</body>\n</html>");
  // Gives the last line its line feed, which the text above leaves out.
  out.endLine();
}

}  // namespace varnolt::report
