/*
 * Checks what loading an XML document from a path gives: the tree, the code and place of an error,
 * the character table chosen, and the message made from a failure. The fixture keeps its files in
 * a temporary directory, and tests compare a load with fixed text or with the load of the same
 * content in another form. Pipes, FIFOs and standard input are fed by a thread, so the load reads
 * while the bytes are still arriving. The helpers that own descriptors depend on the order of
 * teardown: a reader must be gone before the thread that writes to it is joined. The rest covers
 * memory limits, byte order marks, UTF-16 and the guess of the encoding.
 */
#include "xml/loader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <thread>

#include "describe.h"
#include "support/xml_error_print.h"
#include "utf16_bytes.h"
#include "xml/char_lengths.h"

namespace varnolt::xml {

namespace {

// The expected text repeats "XML Parsing error" on purpose, because the comparison is with the
// whole message. `error` brings its own "Error: " or "Warning: " in front.
std::string Message(const std::string& path, const std::string& error, int32_t line, int32_t column) {
  return "XML Parsing errorXML Parsing error inside file '" + path + "'.\n" + error + "\nAt line " +
         std::to_string(line) + ", column " + std::to_string(column) + ".\n";
}

// Writes bytes into a descriptor from a thread of its own, and closes it
// when done; with `endless` it writes them again and again until nobody is
// left to read. The first write comes a little late, so that the reader
// finds the writer there and nothing to read yet.
class Writer {
 public:
  // Takes over the descriptor, which the thread closes. Ignoring SIGPIPE holds for the whole
  // process and stays in force after the writer is gone. With `endless`, `bytes` must not be
  // empty: writing nothing succeeds without touching the descriptor, so the loop would never learn
  // that the reader left.
  Writer(int descriptor, std::string bytes, bool endless = false) {
    // A writer left alone ends on its failed write instead of the signal.
    signal(SIGPIPE, SIG_IGN);
    thread_ = std::thread([descriptor, bytes = std::move(bytes), endless] {
      usleep(50000);
      do {
        if (!WriteAll(descriptor, bytes)) break;
      } while (endless);
      // This close is what gives the reader its end of input. For empty bytes it is the only thing
      // the reader sees, 50 ms after the start.
      close(descriptor);
    });
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  // Waits until everything is written or a write has failed. With more bytes than the pipe holds,
  // the reader must have drained it or closed its end by now, or this never returns.
  ~Writer() { thread_.join(); }

 private:
  // One write to a pipe may take only part of the bytes, so the loop goes on from `done`. False
  // means that a write failed, as it does with EPIPE once no reader is left.
  static bool WriteAll(int descriptor, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t wrote = write(descriptor, bytes.data() + done, bytes.size() - done);
      if (wrote <= 0) return false;
      done += static_cast<size_t>(wrote);
    }
    return true;
  }

  std::thread thread_;
};

// A pipe fed by a writer, named by its path below /dev/fd as a shell's
// process substitution names it.
class PipeFeed {
 public:
  explicit PipeFeed(std::string bytes, bool endless = false) {
    int ends[2];
    EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
    read_ = ends[0];
    writer_ = std::make_unique<Writer>(ends[1], std::move(bytes), endless);
  }
  PipeFeed(const PipeFeed&) = delete;
  PipeFeed& operator=(const PipeFeed&) = delete;
  // The order matters: with the read end closed, a writer blocked on a full pipe fails and its
  // thread ends. Joining first would wait forever for a writer that nobody drains.
  ~PipeFeed() {
    close(read_);
    writer_.reset();
  }

  int readEnd() const { return read_; }
  // Names this process's own descriptor, so the path is good only while the feed lives.
  std::string path() const { return "/dev/fd/" + std::to_string(read_); }

 private:
  int read_ = -1;
  std::unique_ptr<Writer> writer_;
};

// Standard input taken from a descriptor while the holder lives.
class StandardInputFrom {
 public:
  // The member is initialized before the body runs, so `saved_` holds the old standard input by
  // the time dup2 replaces it.
  explicit StandardInputFrom(int descriptor) : saved_(dup(STDIN_FILENO)) { dup2(descriptor, STDIN_FILENO); }
  StandardInputFrom(const StandardInputFrom&) = delete;
  StandardInputFrom& operator=(const StandardInputFrom&) = delete;
  ~StandardInputFrom() {
    dup2(saved_, STDIN_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

// What a load gave, without the path: the code, its place, the table it
// read the text with and the tree.
std::string Outcome(const std::string& path) {
  // A clean load of a short file reads, for example, "code 0 at 0:0 single-byte a{...}". A load
  // over the limit says "too large" in place of the code, and a missing tree is described as
  // "null".
  const XmlLoadResult load = loadXmlDocument(path);
  return (load.tooLarge ? "too large" : "code " + std::to_string(static_cast<int32_t>(load.parse.code))) + " at " +
         std::to_string(load.parse.line) + ":" + std::to_string(load.parse.column) +
         (load.charLengths == &Utf8Lengths ? " utf-8 " : " single-byte ") + Describe(load.document);
}

// Gives each test an empty directory of its own, removed with its contents afterwards, also when
// the test failed.
class Loader : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/xml-loader-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::string PathOf(const std::string& name) const { return directory_ + "/" + name; }

  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string path = PathOf(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // The failure's message, or "loaded" followed by the tree.
  static std::string Load(const std::string& path) {
    const XmlLoadResult load = loadXmlDocument(path);
    if (load.succeeded()) return "loaded " + Describe(load.document);
    // A failed load must not hand out a partial tree, whatever the failure was.
    EXPECT_TRUE(load.document.isNull()) << path;
    return describeLoadFailure(path, load);
  }

 private:
  std::string directory_;
};

TEST_F(Loader, MissingFileIsNotFoundAtLineZero) {
  const std::string path = PathOf("missing.xml");
  EXPECT_EQ(Load(path), Message(path, "Error: File not found", 0, 0));
}

TEST_F(Loader, EmptyFileHasNoData) {
  const std::string path = Write("empty.xml", "");
  EXPECT_EQ(Load(path), Message(path, "Error: No XML data", 0, 0));
}

TEST_F(Loader, DirectoriesTerminalsAndDevicesAreNotRead) {
  // The terminal side can be opened only after grantpt and unlockpt. O_NOCTTY keeps it from
  // becoming the controlling terminal of the test process.
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(grantpt(terminal), 0);
  ASSERT_EQ(unlockpt(terminal), 0);
  const std::string terminalPath = ptsname(terminal);
  // PathOf("") is the directory itself. Reading the terminal would wait for input that never
  // comes, and /dev/zero has no end, so a load that tried to read them would hang instead of
  // failing.
  for (const std::string& path : {PathOf(""), terminalPath, std::string("/dev/null"), std::string("/dev/zero")}) {
    // Nothing was read to choose a table from.
    EXPECT_EQ(Outcome(path), "code 12 at 0:0 utf-8 null") << path;
    EXPECT_EQ(Load(path), Message(path, "Error: File not found", 0, 0));
  }
  close(terminal);
}

struct StreamCase {
  const char* name;
  std::string bytes;
};

// Shows a case by its name in test output, where the bytes could run to more than a megabyte.
void PrintTo(const StreamCase& stream, std::ostream* os) { *os << stream.name; }

class StreamLoad : public Loader, public testing::WithParamInterface<StreamCase> {};

// A document many times the size of a pipe's buffer, with an error at its
// end, so that a byte lost or read twice on the way moves the error.
std::string LargeDocument() {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>";
  for (int i = 0; i < 60000; ++i) text += "<b x='" + std::to_string(i) + "'>t\xC3\xA9</b>\n";
  return text + "\xC3\xA9</c>";
}

// The load of the plain file sets the expectation, so the cases need no expected result of their
// own.
TEST_P(StreamLoad, PipeReadsLikeTheSameBytesInAFile) {
  const std::string file = Write("file.xml", GetParam().bytes);
  const std::string expected = Outcome(file);
  const PipeFeed pipe(GetParam().bytes);
  EXPECT_EQ(Outcome(pipe.path()), expected);
}

TEST_P(StreamLoad, NamedFifoReadsLikeTheSameBytesInAFile) {
  const std::string file = Write("file.xml", GetParam().bytes);
  const std::string expected = Outcome(file);
  const std::string fifo = PathOf("fifo.xml");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Holding a reader lets the writer open without waiting, so the writer is
  // there before the load opens the FIFO.
  const int keeper = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(keeper, 0);
  // The writing end is opened here on the test's thread, before the writer's own thread starts.
  // The writer is joined only at the end of the test, after `keeper` is closed.
  const Writer writer(open(fifo.c_str(), O_WRONLY | O_CLOEXEC), GetParam().bytes);
  EXPECT_EQ(Outcome(fifo), expected);
  // Without a reader left, a writer that the load did not drain gives up.
  close(keeper);
}

TEST_P(StreamLoad, StandardInputReadsLikeTheSameBytesInAFile) {
  const std::string file = Write("file.xml", GetParam().bytes);
  const std::string expected = Outcome(file);
  const PipeFeed pipe(GetParam().bytes);
  {
    // The inner block puts the old standard input back before `pipe` is destroyed. A copy of the
    // read end left on descriptor 0 would still count as a reader and could keep the writer from
    // ending.
    const StandardInputFrom input(pipe.readEnd());
    EXPECT_EQ(Outcome("/dev/stdin"), expected) << "from a pipe";
  }
  const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(descriptor, 0);
  {
    const StandardInputFrom input(descriptor);
    EXPECT_EQ(Outcome("/dev/stdin"), expected) << "from a file";
  }
  close(descriptor);
}

// The cases cover no data, a declared single-byte encoding, UTF-16 that has to be converted, and a
// size that needs many reads. The UTF-16 text and the large one end in a wrong end tag, so the
// place of an error is compared too.
INSTANTIATE_TEST_SUITE_P(
    Inputs, StreamLoad,
    testing::Values(StreamCase{"Empty", ""},
                    StreamCase{"SingleByteDeclared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>"},
                    StreamCase{"Utf16", "\xFF\xFE" + Utf16Bytes(u"<a>caf\u00E9</b>")},
                    StreamCase{"ManyTimesAPipesBuffer", LargeDocument()}),
    [](const testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

// Opening a FIFO for reading normally blocks until a writer comes, so a load that did so would
// hang this test.
TEST_F(Loader, FifoWithoutAWriterReadsAsEmptyAtOnce) {
  const std::string fifo = PathOf("lonely.xml");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(Load(fifo), Message(fifo, "Error: No XML data", 0, 0));
}

TEST_F(Loader, InputOverTheMemoryLimitIsTooLarge) {
  const std::string document = "<a>" + std::string(5000, 'x') + "</a>";
  const std::string file = Write("limit.xml", document);
  // Room for the text and the few small blocks of a document of one element.
  const size_t enough = document.size() + (size_t{64} << 10);
  EXPECT_TRUE(loadXmlDocument(file, enough).succeeded());
  // The document has 5007 bytes, so a limit of 5006 cannot hold even the text. The same two limits
  // are then tried on a pipe, whose size is not known before it is read.
  EXPECT_TRUE(loadXmlDocument(file, document.size() - 1).tooLarge);
  {
    const PipeFeed pipe(document);
    EXPECT_TRUE(loadXmlDocument(pipe.path(), enough).succeeded());
  }
  const PipeFeed pipe(document);
  const XmlLoadResult load = loadXmlDocument(pipe.path(), document.size() - 1);
  EXPECT_TRUE(load.tooLarge);
  EXPECT_TRUE(load.document.isNull());
  EXPECT_EQ(describeLoadFailure(pipe.path(), load), "File '" + pipe.path() + "' is too large to read, terminating");
}

// Texts whose documents cost many times their bytes, a normal outline, and
// UTF-16 text, which is held twice while it is converted. A limit counts the
// whole: the text and everything the document and its parse take.
struct LimitCase {
  const char* name;
  std::string bytes;
  // At 8, a three-byte "<a>" has 24 bytes of the limit for its text and its element together, and
  // a two-byte " b" has 16 for its attribute.
  size_t limitPerByte;  // the limit as a multiple of the input's size
  bool fits;
};

void PrintTo(const LimitCase& limit, std::ostream* os) { *os << limit.name; }

// The head and the pieces reach at least 1 MiB, and the tail comes on top.
std::string Repeated(const std::string& head, const std::string& piece, const std::string& tail) {
  std::string text = head;
  while (text.size() < (size_t{1} << 20)) text += piece;
  return text + tail;
}

std::string MegabyteOutline() {
  std::string text = "<?xml version=\"1.0\"?>\n<varnolt-exchange><outline>\n";
  for (int i = 0; text.size() < (size_t{1} << 20); ++i) {
    // The remainder keeps the day to one digit, 01 to 09, so the stamps stay well formed: task 8
    // gets day 09 and task 9 gets day 01 again.
    text += "<task effort=\"" + std::to_string(i % 9) + "\" completed=\"2026-01-0" + std::to_string(i % 9 + 1) +
            "T10:00:00\"><name>Task number " + std::to_string(i) + "</name><note>Some words of a note</note></task>\n";
  }
  return text + "</outline></varnolt-exchange>\n";
}

class MemoryLimitOfTheLoad : public Loader, public testing::WithParamInterface<LimitCase> {};

TEST_P(MemoryLimitOfTheLoad, HoldsForTheWholeOfTheDocument) {
  const std::string path = Write("shape.xml", GetParam().bytes);
  // The limit is taken from the bytes in the file. The UTF-16 input has 1048592 of them and about
  // half as many as UTF-8, so one times its size cannot hold both forms while two times can.
  const XmlLoadResult load = loadXmlDocument(path, GetParam().limitPerByte * GetParam().bytes.size());
  EXPECT_EQ(load.tooLarge, !GetParam().fits);
  if (GetParam().fits) {
    EXPECT_FALSE(load.document.isNull());
  } else {
    EXPECT_TRUE(load.document.isNull());
    EXPECT_EQ(describeLoadFailure(path, load), "File '" + path + "' is too large to read, terminating");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MemoryLimitOfTheLoad,
    testing::Values(LimitCase{"OpenElements", Repeated("", "<a>", ""), 8, false},
                    LimitCase{"EmptyElements", Repeated("<r>", "<a/>", "</r>"), 8, false},
                    LimitCase{"BareAttributes", Repeated("<a", " b", "/>"), 8, false},
                    LimitCase{"BareAttributesOnLinesOfTheirOwn", Repeated("<a", " b\n", "/>"), 8, false},
                    LimitCase{"Outline", MegabyteOutline(), 8, true},
                    LimitCase{"Utf16HeldTwiceWhileConverted",
                              "\xFF\xFE" + Utf16Bytes(u"<a>" + std::u16string(1 << 19, u'x') + u"</a>"), 1, false},
                    LimitCase{"Utf16WithRoomForBoth",
                              "\xFF\xFE" + Utf16Bytes(u"<a>" + std::u16string(1 << 19, u'x') + u"</a>"), 2, true}),
    [](const testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

TEST_F(Loader, StreamThatNeverEndsStopsAtTheSizeLimit) {
  // One round is 64 KiB, so the limit of 8 MiB is reached after 128 rounds. A load that waited for
  // the end of input would never return.
  std::string lines;
  for (int i = 0; i < 32768; ++i) lines += "y\n";
  const PipeFeed endless(lines, true);
  const XmlLoadResult load = loadXmlDocument(endless.path(), size_t{8} << 20);
  EXPECT_TRUE(load.tooLarge);
  EXPECT_TRUE(load.document.isNull());
}

TEST_F(Loader, ParseErrorGivesTheThreeLineMessage) {
  const std::string path = Write("tasks.xml", "<a>" + std::string(11, '\n') + "</");
  EXPECT_EQ(Load(path), "XML Parsing errorXML Parsing error inside file '" + path +
                            "'.\nError: Missing end tag name\nAt line 12, column 3.\n");
}

TEST_F(Loader, PathIsWrittenAsGivenAndTheWarningEndsTheLoad) {
  // The percent signs and quotes would come out changed if the path were ever used as a format
  // string. The text has ten characters, so the place behind the end tag is column 11.
  const std::string path = Write("100% %s done 'x'.xml", "<a><b></b>");
  EXPECT_EQ(Load(path), Message(path, "Warning: Unmatched end tag", 1, 11));
}

// The document took the text over; the file is read again to place the
// error, which counts from behind the mark as the parse did.
TEST_F(Loader, ErrorBehindAByteOrderMarkIsPlacedInTheTextAfterIt) {
  const std::string path = Write("marked.xml", "\xEF\xBB\xBF<a>\n  <b c=\"caf\xC3\xA9\">t</b>\n  <d e=>");
  EXPECT_EQ(Load(path), Message(path, "Error: Unexpected token found", 3, 9));
}

TEST_F(Loader, Utf8ByteOrderMarkIsSkipped) {
  EXPECT_EQ(Load(Write("mark.xml", "\xEF\xBB\xBF<a x='1'>t</a>")), "loaded a(x=\"1\"){\"t\"}");
  const std::string path = Write("mark-error.xml", "\xEF\xBB\xBF<a>\n</b>");
  EXPECT_EQ(Load(path), Message(path, "Error: Unmatched end tag", 2, 5));
}

TEST_F(Loader, Utf16WithMarkParsesLikeTheSameTextInUtf8) {
  const std::string utf8 = Write("utf8.xml", "<a x=\"\xC3\xA9\">caf\xC3\xA9 \xF0\x9F\x98\x80 \xE2\x82\xAC</a>");
  const std::string utf16 =
      Write("utf16.xml", "\xFF\xFE" + Utf16Bytes(u"<a x=\"\u00E9\">caf\u00E9 \U0001F600 \u20AC</a>"));
  EXPECT_EQ(Load(utf16), Load(utf8));
  // Fixes the tree itself, so that two equal but wrong results cannot pass. The text has
  // characters of two, three and four bytes in UTF-8, the last a surrogate pair in UTF-16.
  EXPECT_EQ(Load(utf16), "loaded a(x=\"\xC3\xA9\"){\"caf\xC3\xA9 \xF0\x9F\x98\x80 \xE2\x82\xAC\"}");
}

TEST_F(Loader, Utf16WithoutMarkOrBehindEfFfIsConverted) {
  // Eight characters make 16 bytes, so UTF-16 is recognized even in a very short file without a
  // mark.
  EXPECT_EQ(Load(Write("plain16.xml", Utf16Bytes(u"<a>t</a>"))), "loaded a{\"t\"}");
  EXPECT_EQ(Load(Write("efff16.xml", "\xEF\xFF" + Utf16Bytes(u"<a>t</a>"))), "loaded a{\"t\"}");
}

struct Utf16Case {
  const char* name;
  std::string mark;
};

void PrintTo(const Utf16Case& mark, std::ostream* os) { *os << mark.name; }

class Utf16Position : public Loader, public testing::WithParamInterface<Utf16Case> {};

// Columns count characters. On the second line two blanks, the emoji, a blank, the u-umlaut and
// the four of the end tag make nine, so the place behind them is column 10. Counting UTF-8 bytes
// would give 14, and counting UTF-16 units 11.
TEST_P(Utf16Position, ErrorIsWhereItIsInTheSameTextSavedAsUtf8) {
  const std::u16string text = u"<a>caf\u00E9 \u20AC\n  \U0001F600 \u00FC</b>";
  const std::string utf8 = Write("utf8.xml",
                                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                 "<a>caf\xC3\xA9 \xE2\x82\xAC\n  \xF0\x9F\x98\x80 \xC3\xBC</b>");
  const std::string utf16 =
      Write("utf16.xml", GetParam().mark + Utf16Bytes(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + text));
  EXPECT_EQ(Outcome(utf16), "code 7 at 2:10 utf-8 null");
  EXPECT_EQ(Outcome(utf8), "code 7 at 2:10 utf-8 null");
}

INSTANTIATE_TEST_SUITE_P(Marks, Utf16Position,
                         testing::Values(Utf16Case{"FfFe", "\xFF\xFE"}, Utf16Case{"EfFf", "\xEF\xFF"},
                                         Utf16Case{"None", ""}),
                         [](const testing::TestParamInfo<Utf16Case>& info) { return info.param.name; });

struct SampleCase {
  const char* name;
  std::string sample;
  bool utf8;
};

class LooksLikeUtf8 : public testing::TestWithParam<SampleCase> {};

TEST_P(LooksLikeUtf8, GuessesTheEncodingOfTheSample) {
  EXPECT_EQ(looksLikeUtf8(GetParam().sample.data(), GetParam().sample.size()), GetParam().utf8);
}

// A sample under 25 bytes is not taken for UTF-8, even when it declares it. A declaration counts
// only with an equal sign and a quoted value; otherwise the bytes decide. A character cut off by
// the end of the sample does not speak against UTF-8, but a lead byte followed by an ordinary one
// does.
INSTANTIATE_TEST_SUITE_P(
    Samples, LooksLikeUtf8,
    testing::Values(
        SampleCase{"OtherEncodingDeclared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", false},
        SampleCase{"Utf8DeclaredWithBlanks", "<?xml version=\"1.0\" encoding = ' UTF-8'?>", true},
        SampleCase{"Utf8WithoutHyphen", "<?xml version=\"1.0\" encoding=\"utf8\"?>", true},
        SampleCase{"NoDeclaration", "<varnolt-exchange version=\"1.2\">", true},
        SampleCase{"EncodingWordWithoutEqualSign", "<outline><encoding>latin1</encoding>", true},
        SampleCase{"ValueWithoutQuote", "<?xml version=\"1.0\" encoding=latin1?>", true},
        SampleCase{"FewerThan25Bytes", "<a encoding='utf-8'/>", false},
        SampleCase{"Utf8MarkWinsOverDeclaration", "\xEF\xBB\xBF<?xml encoding=\"latin1\"?><a/>", true},
        SampleCase{"LeadByteWithoutContinuation", "<?xml version=\"1.0\"?><a>\xC3x</a>", false},
        SampleCase{"WellFormedMultiByte", "<?xml version=\"1.0\"?><a>\xC3\xA9\xE2\x82\xAC</a>", true},
        SampleCase{"ContinuationBeyondTheSample", "<?xml version=\"1.0\"?><a>x\xE2\x82", true},
        SampleCase{"Utf16Sample", Utf16Bytes(u"<?xml version=\"1.0\"?><a/>"), false}),
    [](const testing::TestParamInfo<SampleCase>& info) { return info.param.name; });

TEST_F(Loader, DeclaredEncodingChoosesTheSingleByteTable) {
  // The byte E9 reaches the tree as it is: the table changes how characters are measured, and the
  // text is not converted.
  EXPECT_EQ(Outcome(Write("latin.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>")),
            "code 0 at 0:0 single-byte ?xml(version=\"1.0\" encoding=\"ISO-8859-1\")[a{\"\xE9\"}]");
}

TEST_F(Loader, SampleUnder25BytesIsReadWithTheSingleByteTable) {
  // The file has eight bytes. By UTF-8 lengths C3 would begin a two-byte character and take the
  // "<" of the end tag with it.
  EXPECT_EQ(Outcome(Write("short.xml", "<a>\xC3</a>")), "code 0 at 0:0 single-byte a{\"\xC3\"}");
}

TEST_F(Loader, LoadsSideBySideEachSayTheirOwnTable) {
  const std::string latin = Write("latin.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>\xC3</b>");
  const std::string utf8 = Write("utf8.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\xC3\xA9</b>");
  const XmlLoadResult first = loadXmlDocument(latin);
  const XmlLoadResult second = loadXmlDocument(utf8);
  EXPECT_EQ(first.charLengths, &SingleByteLengths);
  EXPECT_EQ(second.charLengths, &Utf8Lengths);
  EXPECT_EQ(first.parse.code, XmlError::UnmatchedEndTag);
  EXPECT_EQ(second.parse.code, XmlError::UnmatchedEndTag);
  // The one byte of the first and the two of the second are one column each.
  EXPECT_EQ(first.parse.column, 9);
  EXPECT_EQ(second.parse.column, 9);
  // Described after the second load, so a table shared between loads would show here: by UTF-8
  // lengths the lone C3 would swallow the next byte and move the column.
  EXPECT_EQ(describeLoadFailure(latin, first), Message(latin, "Error: Unmatched end tag", 2, 9));
}

TEST_F(Loader, EncodingWordBeyond200BytesIsNotSeen) {
  // The opening tag and the blanks take 203 bytes, so the comment begins behind the first 200. The
  // text is then read as UTF-8, and the blanks leave no text in the tree.
  const std::string path = Write("late.xml", "<a>" + std::string(200, ' ') + "<!-- encoding=\"ISO-8859-1\" --></a>");
  EXPECT_EQ(Outcome(path), "code 0 at 0:0 utf-8 a{<!-- encoding=\"ISO-8859-1\" -->}");
}

}  // namespace

}  // namespace varnolt::xml
