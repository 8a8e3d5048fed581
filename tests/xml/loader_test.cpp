#include "xml/loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/xml/describe.h"
#include "xml/char_lengths.h"

namespace {

std::string Message(const std::string& path, const std::string& error, int32_t line, int32_t column) {
  return "XML Parsing errorXML Parsing error inside file '" + path + "'.\n" + error + "\nAt line " +
         std::to_string(line) + ", column " + std::to_string(column) + ".\n";
}

// Little-endian UTF-16 bytes of a text.
std::string Utf16Bytes(const std::u16string& text) {
  std::string bytes;
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

class Loader : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/xml-loader-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
    tableBefore_ = activeCharLengths;
  }
  void TearDown() override {
    std::filesystem::remove_all(directory_);
    activeCharLengths = tableBefore_;
  }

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
    EXPECT_TRUE(load.document.isNull()) << path;
    return describeLoadFailure(path, load);
  }

 private:
  std::string directory_;
  const CharLengthTable* tableBefore_ = nullptr;
};

TEST_F(Loader, MissingFileIsNotFoundAtLineZero) {
  const std::string path = PathOf("missing.xml");
  EXPECT_EQ(Load(path), Message(path, "Error: File not found", 0, 0));
}

TEST_F(Loader, EmptyFileHasNoData) {
  const std::string path = Write("empty.xml", "");
  EXPECT_EQ(Load(path), Message(path, "Error: No XML data", 0, 0));
}

TEST_F(Loader, DirectoriesPipesAndDevicesAreNotRead) {
  const std::string pipe = PathOf("pipe.xml");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& path : {PathOf(""), pipe, std::string("/dev/zero")}) {
    XmlParseResult result{0, 7, 7};
    EXPECT_TRUE(parseXmlFile(path, &result).isNull()) << path;
    EXPECT_EQ(result.code, 12) << path;
    EXPECT_EQ(result.line, 0) << path;
    EXPECT_EQ(result.column, 0) << path;
    EXPECT_EQ(Load(path), Message(path, "Error: File not found", 0, 0));
  }
}

TEST_F(Loader, ParseErrorGivesTheThreeLineMessage) {
  const std::string path = Write("tasks.xml", "<a>" + std::string(11, '\n') + "</");
  EXPECT_EQ(Load(path), "XML Parsing errorXML Parsing error inside file '" + path +
                            "'.\nError: Missing end tag name\nAt line 12, column 3.\n");
}

TEST_F(Loader, PathIsWrittenAsGivenAndTheWarningEndsTheLoad) {
  const std::string path = Write("100% %s done 'x'.xml", "<a><b></b>");
  EXPECT_EQ(Load(path), Message(path, "Warning: Unmatched end tag", 1, 11));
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
  EXPECT_EQ(Load(utf16), "loaded a(x=\"\xC3\xA9\"){\"caf\xC3\xA9 \xF0\x9F\x98\x80 \xE2\x82\xAC\"}");
}

TEST_F(Loader, Utf16WithoutMarkOrBehindEfFfIsConverted) {
  EXPECT_EQ(Load(Write("plain16.xml", Utf16Bytes(u"<a>t</a>"))), "loaded a{\"t\"}");
  EXPECT_EQ(Load(Write("efff16.xml", "\xEF\xFF" + Utf16Bytes(u"<a>t</a>"))), "loaded a{\"t\"}");
}

struct SampleCase {
  const char* name;
  std::string sample;
  bool utf8;
};

class LooksLikeUtf8 : public testing::TestWithParam<SampleCase> {};

TEST_P(LooksLikeUtf8, GuessesTheEncodingOfTheSample) {
  EXPECT_EQ(looksLikeUtf8(GetParam().sample.data(), GetParam().sample.size()), GetParam().utf8);
}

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
  activeCharLengths = &Utf8Lengths;
  EXPECT_EQ(Load(Write("latin.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>")),
            "loaded ?xml(version=\"1.0\" encoding=\"ISO-8859-1\")[a{\"\xE9\"}]");
  EXPECT_EQ(activeCharLengths, &SingleByteLengths);
}

TEST_F(Loader, SampleUnder25BytesIsReadWithTheSingleByteTable) {
  activeCharLengths = &Utf8Lengths;
  EXPECT_EQ(Load(Write("short.xml", "<a>\xC3</a>")), "loaded a{\"\xC3\"}");
  EXPECT_EQ(activeCharLengths, &SingleByteLengths);
}

TEST_F(Loader, EncodingWordBeyond200BytesIsNotSeen) {
  activeCharLengths = &SingleByteLengths;
  const std::string path = Write("late.xml", "<a>" + std::string(200, ' ') + "<!-- encoding=\"ISO-8859-1\" --></a>");
  EXPECT_EQ(Load(path), "loaded a{<!-- encoding=\"ISO-8859-1\" -->}");
  EXPECT_EQ(activeCharLengths, &Utf8Lengths);
}

}  // namespace
