/*
 * Writes XML through XmlWriter and compares the exact bytes, reads files back through XmlDocument,
 * and also covers base64 decoding and the text file streams. Files live in a scratch folder, with
 * xmllint as an outside judge of what the writer makes. A read goes from the document to its root,
 * from there to children and attributes, and ends in typed getters, some with a fallback. A write
 * goes raw through << or escaped through WriteEscaped, and text that cannot be encoded surfaces
 * when the writer is closed.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <locale>

#include "core/fork_stream.h"
#include "core/text_encoding.h"
#include "core/xml_document.h"
#include "core/xml_writer.h"
#include "test_support.h"

namespace {

// The head is a plain start tag, not an XML declaration, and the tail closes it, so what a test
// writes becomes the content of an element named xml. Expected bytes must include both line feeds.
const char kHead[] = "<xml version=\"1.0\" encoding=\"UTF-8\">\n";
const char kTail[] = "\n</xml>\n";

bool XmllintAccepts(const std::string& native) { return RunProgram({"xmllint", "--noout", native}) == 0; }

// Loads a file and hands out its first element below the pseudo-root.
struct Loaded {
    XmlDocument doc;
    XmlElement record;
    bool Open(const Path& path)
    {
        XmlElement root;
        XmlChildren children;
        return doc.Open(path) && doc.GetRoot(root) && root.GetChildren(children) && children.At(0, record);
    }
    // Uses EXPECT because gtest's ASSERT cannot leave a function that returns a value. A missing
    // name is reported and an unset element returned, so the test goes on.
    XmlElement Attribute(const char* name) const
    {
        XmlAttributes attributes;
        XmlElement value;
        EXPECT_TRUE(record.GetAttributes(attributes));
        EXPECT_TRUE(attributes.GetAttribute(name, value)) << name;
        return value;
    }
};

std::wstring TextOf(const XmlElement& e)
{
    WString w;
    e.GetText(w);
    return w.Get();
}

// The user's own locale, as a toolkit would set it at start-up.
class UserLocale {
public:
    // Called with null, setlocale only reports the current name; it is copied at once because
    // later calls may overwrite it.
    UserLocale()
        : saved_(std::setlocale(LC_ALL, nullptr))
    {
        std::setlocale(LC_ALL, "");
        try {
            std::locale::global(std::locale(""));
        } catch (...) {
        }
    }
    ~UserLocale()
    {
        std::setlocale(LC_ALL, saved_.c_str());
        std::locale::global(std::locale::classic());
    }

private:
    std::string saved_;
};

} // namespace

TEST_F(ScratchTest, WriterHeadTailAndValues)
{
    // Set before anything is formatted: a locale with a decimal comma must not turn 29.97 into
    // 29,97.
    UserLocale locale;
    XmlWriter w;
    ASSERT_TRUE(w.Open(At(L"doc.qlt")));
    // The numbers sit at the edges: the largest 32-bit and 16-bit unsigned values, and doubles on
    // both sides of the switch to an exponent. 0.1f is really 0.100000001..., which six
    // significant digits bring back to 0.1.
    w << L"<v b=\"" << true << L"\" i=\"" << -5 << L"\" u=\"" << 4294967295u << L"\" s=\""
      << static_cast<unsigned short>(65535) << L"\" f=\"" << 0.1f << L"\" d=\"" << 29.97 << L"\" e=\"" << 1234567.0
      << L"\" t=\"" << 0.00001 << L"\" w=\"" << 12.0 << L"\" h=\"" << 0.5 << L"\"/>";
    w << L"" << static_cast<const wchar_t*>(nullptr);
    EXPECT_TRUE(w.Close());
    EXPECT_TRUE(w.Close()); // closing again does nothing
    EXPECT_EQ(ReadFile(L"doc.qlt"),
        std::string(kHead)
            + "<v b=\"true\" i=\"-5\" u=\"4294967295\" s=\"65535\" f=\"0.1\" d=\"29.97\" "
              "e=\"1.23457e+06\" t=\"1e-05\" w=\"12\" h=\"0.5\"/>"
            + kTail);
    EXPECT_TRUE(XmllintAccepts(NativeAt(L"doc.qlt")));
    EXPECT_FALSE(ExistsAt(L"._doc.qlt")); // default type and creator need no sidecar
}

// Bit 7 of the character code decides: set means a hex reference, clear means plain UTF-8. U+20AC
// ends in 0xAC, with the bit set, and becomes &#x20ac;, while U+0100 ends in 0x00 and goes out as
// the bytes C4 80. Markup characters, line feed and carriage return are escaped although their bit
// is clear.
TEST_F(ScratchTest, WriterEscapesByBitSeven)
{
    struct Case {
        std::wstring text;
        const char* bytes;
    } cases[] = {
        {L"a<b & \"c\"", "a&lt;b &amp; &quot;c&quot;"},
        {L"it's >", "it&apos;s &gt;"},
        {L"\u00e9", "&#xe9;"},
        {L"\u20ac", "&#x20ac;"},
        {L"\u0100", "\xC4\x80"},
        {L"\u4e2d", "\xE4\xB8\xAD"},
        {std::wstring(1, 0x1F680), "&#x1f680;"},
        {std::wstring(1, 0x1F600), "\xF0\x9F\x98\x80"},
        {L"one\ntwo", "one&#x0a;two"},
        {L"cr\r", "cr&#x0d;"},
        {L"\u0085", "&#x85;"},
    };
    for (const Case& c : cases) {
        XmlWriter w;
        ASSERT_TRUE(w.Open(At(L"e.xml"), XmlWriterOptions(), true));
        w.WriteEscaped(c.text);
        ASSERT_TRUE(w.Close());
        EXPECT_EQ(ReadFile(L"e.xml"), std::string(kHead) + c.bytes + kTail) << WideToUtf8Lossy(c.text);
        EXPECT_TRUE(XmllintAccepts(NativeAt(L"e.xml"))) << WideToUtf8Lossy(c.text);
        // A writer into memory gets the same bytes, without head and tail.
        std::string memory = "kept ";
        // Appends to the caller's string. Open is refused on such a writer yet leaves it usable,
        // as the escaped text still arrives and Close succeeds.
        XmlWriter m(memory);
        EXPECT_FALSE(m.Open(At(L"m.xml")));
        m.WriteEscaped(c.text);
        EXPECT_TRUE(m.Close());
        EXPECT_EQ(memory, std::string("kept ") + c.bytes) << WideToUtf8Lossy(c.text);
    }
    EXPECT_FALSE(ExistsAt(L"m.xml"));
}

TEST_F(ScratchTest, EscapedTextRoundTripsThroughTheReader)
{
    const std::wstring samples[] = {
        L"caf\u00e9 na\u00efve \u00c4\u00d6\u00dc",
        L"\u20ac 5",
        L"\u0100\u0416\u4e2d",
        std::wstring(L"go ") + wchar_t(0x1F680),
        L"a<b & \"c\" 'd'",
        L"cr\rhere",
    };
    XmlWriter w;
    ASSERT_TRUE(w.Open(At(L"rt.xml")));
    for (const std::wstring& s : samples) {
        w << L"<item value=\"";
        w.WriteEscaped(s);
        w << L"\">";
        w.WriteEscaped(s + L"\nline");
        w << L"</item>\n";
    }
    ASSERT_TRUE(w.Close());
    EXPECT_TRUE(XmllintAccepts(NativeAt(L"rt.xml")));

    XmlDocument doc;
    ASSERT_TRUE(doc.Open(At(L"rt.xml")));
    EXPECT_EQ(doc.GetEncoding(), kXmlEncodingUTF8);
    XmlElement root;
    ASSERT_TRUE(doc.GetRoot(root));
    XmlChildren items;
    ASSERT_TRUE(root.GetChildren(items));
    // The line feeds between the items make no children of their own, so the count is just that of
    // the samples.
    ASSERT_EQ(items.Count(), static_cast<int>(std::size(samples)));
    for (int i = 0; i < items.Count(); ++i) {
        XmlElement item;
        ASSERT_TRUE(items.At(i, item));
        XmlAttributes attributes;
        XmlElement value;
        ASSERT_TRUE(item.GetAttributes(attributes));
        ASSERT_TRUE(attributes.GetAttribute("value", value));
        EXPECT_EQ(value.GetString(), samples[i]);
        // Element text keeps its line feed; attribute values never have one.
        EXPECT_EQ(TextOf(item), samples[i] + L"\nline");
    }
}

TEST_F(ScratchTest, WriterRefusesAndKeepsOldFiles)
{
    WriteFile(L"old.qlt", "precious");
    XmlWriter w;
    EXPECT_FALSE(w.Open(At(L"old.qlt"), XmlWriterOptions(), false));
    EXPECT_EQ(ReadFile(L"old.qlt"), "precious");
    EXPECT_FALSE(w.Open(At(L"missing/x.qlt")));
    ASSERT_TRUE(At(L"folder").CreateFolder());
    EXPECT_FALSE(w.Open(At(L"folder"), XmlWriterOptions(), true));

    {
        // A text the file cannot carry makes the whole save fail.
        XmlWriter bad;
        // Opening with leave to replace must not yet touch the old content: it is still whole
        // after the failed Close and the writer's destruction.
        ASSERT_TRUE(bad.Open(At(L"old.qlt"), XmlWriterOptions(), true));
        // A lone surrogate has no UTF-8 form. The << calls go on without a sign of it, and Close
        // gives the verdict.
        const wchar_t lone[] = {L'x', 0xD800, 0};
        bad << L"<a>" << lone << L"</a>";
        EXPECT_FALSE(bad.Close());
    }
    EXPECT_EQ(ReadFile(L"old.qlt"), "precious");

    XmlWriterOptions options;
    options.type = FourCC("QLTd");
    options.creator = FourCC("QLT!");
    XmlWriter good;
    ASSERT_TRUE(good.Open(At(L"old.qlt"), options, true));
    good << L"<a/>";
    EXPECT_TRUE(good.Close());
    EXPECT_EQ(ReadFile(L"old.qlt"), std::string(kHead) + "<a/>" + kTail);
    EXPECT_TRUE(XmllintAccepts(NativeAt(L"old.qlt")));
    EXPECT_EQ(ReadFile(L"._old.qlt").substr(38, 8), "QLTdQLT!");
}

TEST_F(ScratchTest, WriterPathsRelativeOrFull)
{
    ASSERT_TRUE(At(L"a").CreateFolder());
    ASSERT_TRUE(At(L"a/b").CreateFolder());
    for (bool relative : {true, false}) {
        XmlWriterOptions options;
        // For a document in a/b, the image in a/c is one folder up and down again: ../c/img &
        // co.png. WritePath also escapes the ampersand. Neither a/c nor the image exists, so the
        // result cannot depend on finding them.
        options.relativePaths = relative;
        XmlWriter w;
        ASSERT_TRUE(w.Open(At(L"a/b/doc.qlt"), options, true));
        w << L"<image path=\"";
        w.WritePath(At(L"a/c/img & co.png"));
        w << L"\"/>";
        ASSERT_TRUE(w.Close());
        const std::string expected
            = relative ? "../c/img &amp; co.png" : WideToUtf8Lossy(root_) + "/a/c/img &amp; co.png";
        EXPECT_EQ(ReadFile(L"a/b/doc.qlt"), std::string(kHead) + "<image path=\"" + expected + "\"/>" + kTail);
        EXPECT_TRUE(XmllintAccepts(NativeAt(L"a/b/doc.qlt")));

        Loaded loaded;
        ASSERT_TRUE(loaded.Open(At(L"a/b/doc.qlt")));
        Path read;
        // GetPath resolves a relative value against the document's own folder, so both forms give
        // the same full path.
        EXPECT_TRUE(loaded.Attribute("path").GetPath(read));
        EXPECT_EQ(read.GetText(), root_ + L"/a/c/img & co.png");
    }
}

TEST_F(ScratchTest, ReaderDecodesEntitiesAsItsFilesNeed)
{
    WriteFile(L"r.xml",
        "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
        "<r a=\"a&lt;b&#x0a;c\" raw=\"x\ny\rz\" refs=\"&#xe9;&#xc4;&#x20ac;\" keep=\"&#233;&nbsp;\" "
        "zero=\"x&#x0;y\" long=\"&#x000000000000000000000000000041;\" open=\"&#x41\">a&lt;b&#x0a;c</r>\n"
        "</xml>\n");
    Loaded l;
    ASSERT_TRUE(l.Open(At(L"r.xml")));
    // A line feed vanishes from an attribute value even when written as a reference, while the
    // same reference in element text gives a line break.
    EXPECT_EQ(l.Attribute("a").GetString(), L"a<bc");
    EXPECT_EQ(TextOf(l.record), L"a<b\nc");
    EXPECT_EQ(l.Attribute("raw").GetString(), L"xy\rz");
    EXPECT_EQ(l.Attribute("refs").GetString(), L"\u00e9\u00c4\u20ac");
    // Decimal references and entity names the reader does not know are left as written, as are an
    // overlong reference and one without its semicolon below.
    EXPECT_EQ(l.Attribute("keep").GetString(), L"&#233;&nbsp;");
    EXPECT_EQ(l.Attribute("zero").GetString(), L"x");
    EXPECT_EQ(l.Attribute("long").GetString(), L"&#x000000000000000000000000000041;");
    EXPECT_EQ(l.Attribute("open").GetString(), L"&#x41");
    XmlAttributes attributes;
    XmlElement none;
    ASSERT_TRUE(l.record.GetAttributes(attributes));
    EXPECT_FALSE(attributes.GetAttribute("A", none)); // names compare exactly
}

TEST_F(ScratchTest, ReaderTypedGetters)
{
    WriteFile(L"g.xml",
        "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
        "<g px=\"12px\" abc=\"abc\" neg=\" -3\" d=\"2.5\" dc=\"2,5\" T=\"TRUE\" one=\"1\" yes=\"yes\" sp=\" true\" "
        "abc3=\"QUJD\" ab=\"QUI=\"><empty/><inner>x</inner></g>\n"
        "</xml>\n");
    Loaded l;
    ASSERT_TRUE(l.Open(At(L"g.xml")));
    // The fallback 7 is for missing text only; text without digits, such as abc, gives 0.
    EXPECT_EQ(l.Attribute("px").GetInt(7), 12);
    EXPECT_EQ(l.Attribute("abc").GetInt(7), 0);
    EXPECT_EQ(l.Attribute("neg").GetInt(7), -3);
    EXPECT_DOUBLE_EQ(l.Attribute("d").GetDouble(9), 2.5);
    EXPECT_DOUBLE_EQ(l.Attribute("dc").GetDouble(9), 2.0);
    EXPECT_DOUBLE_EQ(l.Attribute("abc").GetDouble(9), 0.0);
    EXPECT_TRUE(l.Attribute("T").GetBool());
    for (const char* name : {"one", "yes", "sp"})
        EXPECT_FALSE(l.Attribute(name).GetBool()) << name;

    XmlChildren children;
    ASSERT_TRUE(l.record.GetChildren(children));
    ASSERT_EQ(children.Count(), 2);
    XmlElement empty;
    ASSERT_TRUE(children.At(0, empty));
    EXPECT_EQ(empty.GetInt(7), 7);
    EXPECT_DOUBLE_EQ(empty.GetDouble(1.5), 1.5);
    EXPECT_FALSE(empty.GetBool());
    WString text;
    // An unset element gives false and still fills in the fallback, so callers may use the text
    // either way.
    EXPECT_FALSE(XmlElement().GetText(text, L"fallback"));
    EXPECT_STREQ(text.Get(), L"fallback");
    // The text of an element whose first child is an element is that name.
    EXPECT_EQ(TextOf(l.record), L"empty");
    XmlElement out;
    EXPECT_FALSE(children.At(2, out));
    EXPECT_FALSE(children.At(-1, out));

    unsigned char buffer[4] = {9, 9, 9, 9};
    std::int32_t length = 0;
    EXPECT_TRUE(l.Attribute("abc3").GetBytes(buffer, 4, &length));
    EXPECT_EQ(length, 3);
    EXPECT_EQ(std::memcmp(buffer, "ABC", 3), 0);
    EXPECT_TRUE(l.Attribute("ab").GetBytes(buffer, 4, &length));
    EXPECT_EQ(length, 2);
    // Three decoded bytes do not fit in two: the call refuses and leaves the first byte alone,
    // where a 4-byte buffer took them.
    unsigned char small[2] = {7, 7};
    EXPECT_FALSE(l.Attribute("abc3").GetBytes(small, 2, &length));
    EXPECT_EQ(small[0], 7);
}

TEST_F(ScratchTest, EncodedTextFollowsItsOwnDocumentsEncoding)
{
    // 'H', U+1F680, 'i' as 4-byte characters, and "caf" + 0x8E in Mac Roman.
    WriteFile(L"utf8.xml", "<xml version=\"1.0\" encoding=\"UTF-8\">\n<t w=\"SAAAAID2AQBpAAAA\"/>\n</xml>\n");
    WriteFile(L"old.xml", "<xml version=\"1.0\">\n<t w=\"Y2Fmjg==\"/>\n</xml>\n");
    Loaded modern;
    ASSERT_TRUE(modern.Open(At(L"utf8.xml")));
    Loaded old;
    // Opening this one after the first would spoil the first one's text if the encoding were kept
    // in one shared place rather than per document.
    ASSERT_TRUE(old.Open(At(L"old.xml"))); // opened last
    EXPECT_EQ(modern.doc.GetEncoding(), kXmlEncodingUTF8);
    // Without an encoding attribute the document counts as Other, and its encoded text is read as
    // Mac Roman, one byte a character.
    EXPECT_EQ(old.doc.GetEncoding(), kXmlEncodingOther);

    WString text;
    EXPECT_TRUE(modern.Attribute("w").GetEncodedText(text));
    EXPECT_EQ(std::wstring(text.Get()), (std::wstring{L'H', wchar_t(0x1F680), L'i'}));
    EXPECT_TRUE(old.Attribute("w").GetEncodedText(text));
    EXPECT_STREQ(text.Get(), L"caf\u00e9");
    EXPECT_FALSE(XmlElement().GetEncodedText(text, L"dflt"));
    EXPECT_STREQ(text.Get(), L"dflt");
}

TEST_F(ScratchTest, ReaderTreeShape)
{
    // The bytes are 8-bit text although the tag says UTF-16: the encoding is reported from the
    // attribute of the xml element, and the parser does not act on it.
    WriteFile(L"t.xml",
        "<xml version=\"1.0\" encoding=\"UTF-16\">\n  <!-- note -->\n  <a/>\n  <?pi data?>\n  <b>t</b>\n</xml>\n");
    XmlDocument doc;
    ASSERT_TRUE(doc.Open(At(L"t.xml")));
    EXPECT_EQ(doc.GetEncoding(), kXmlEncodingUTF16);
    XmlElement root;
    ASSERT_TRUE(doc.GetRoot(root));
    EXPECT_FALSE(doc.GetRoot(root)); // already set: left as it is
    WString name;
    ASSERT_TRUE(root.GetName(name));
    EXPECT_STREQ(name.Get(), L"xml");
    XmlChildren children;
    ASSERT_TRUE(root.GetChildren(children));
    EXPECT_EQ(children.Count(), 4); // comment, a, processing instruction, b; no blank text
    XmlElement comment;
    ASSERT_TRUE(children.At(0, comment));
    XmlAttributes attributes;
    EXPECT_FALSE(comment.GetAttributes(attributes));

    WriteFile(L"plain.xml", "<top><x/></top>");
    XmlDocument plain;
    ASSERT_TRUE(plain.Open(At(L"plain.xml")));
    EXPECT_EQ(plain.GetEncoding(), kXmlEncodingOther);
}

TEST_F(ScratchTest, BadDocumentsFailWithoutHarm)
{
    // The last case gives its length because it begins with a zero byte, at which a string built
    // from the bare literal would end.
    struct Case {
        const wchar_t* name;
        std::string bytes;
    } cases[] = {
        {L"empty.xml", ""},
        {L"open.xml", "<xml version=\"1.0\"><a>"},
        {L"mismatch.xml", "<xml><a></b></xml>"},
        {L"garbage.xml", std::string("\x00\xFF\xFE<<>>&&", 10)},
    };
    for (const Case& c : cases) {
        WriteFile(c.name, c.bytes);
        XmlDocument doc;
        EXPECT_FALSE(doc.Open(At(c.name))) << WideToUtf8Lossy(c.name);
        XmlElement root;
        EXPECT_FALSE(doc.GetRoot(root));
    }
    XmlDocument doc;
    EXPECT_FALSE(doc.Open(At(L"missing.xml")));
    ASSERT_TRUE(At(L"dir.xml").CreateFolder());
    EXPECT_FALSE(doc.Open(At(L"dir.xml")));

    // Entities declared in a document type are never expanded.
    WriteFile(L"dtd.xml",
        "<!DOCTYPE xml [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>\n"
        "<xml><t v=\"&b;\">&b;</t></xml>");
    // Refusing the document is as good an outcome as accepting it; once accepted, the reference
    // must stay as the text &b; instead of growing into 80 letters.
    if (doc.Open(At(L"dtd.xml"))) {
        XmlElement root;
        XmlChildren children;
        XmlElement t;
        ASSERT_TRUE(doc.GetRoot(root));
        ASSERT_TRUE(root.GetChildren(children));
        ASSERT_TRUE(children.At(0, t));
        EXPECT_EQ(TextOf(t), L"&b;");
    }
}

// Every truncation and a sweep of flipped bytes of a real file: the reader
// either refuses it or yields a tree that can be walked.
TEST_F(ScratchTest, TruncatedAndFlippedFilesNeverCrash)
{
    const std::string good = std::string(kHead)
        + "<text_item x=\"1\" name=\"caf&#xe9;\" font=\"QUJD\">\n<p>a&lt;b</p><!--c--></text_item>" + kTail;
    // Calls a range of getters and ignores the results, as surviving is the point. The lambda
    // receives itself as self because it cannot name itself while being defined, and depth stops
    // the recursion at 8.
    auto walk = [](const XmlElement& e, auto& self, int depth) -> void {
        WString s;
        e.GetName(s);
        e.GetText(s);
        e.GetInt(0);
        unsigned char buf[8];
        e.GetBytes(buf, 8);
        XmlAttributes attributes;
        XmlElement a;
        if (e.GetAttributes(attributes) && attributes.GetAttribute("name", a))
            a.GetEncodedText(s);
        XmlChildren children;
        e.GetChildren(children);
        for (int i = 0; i < children.Count() && depth < 8; ++i) {
            XmlElement c;
            children.At(i, c);
            self(c, self, depth + 1);
        }
    };
    int opened = 0;
    for (size_t cut = 0; cut <= good.size(); ++cut) {
        // Flip -1 leaves the cut text as it is, then every seventh byte from 6 on is damaged, one
        // at a time. Without the cast, -1 would turn into a huge unsigned number and the loop
        // would never run.
        for (int flip = -1; flip < static_cast<int>(cut); flip += 7) {
            std::string bytes = good.substr(0, cut);
            if (flip >= 0)
                bytes[flip] = static_cast<char>(bytes[flip] ^ 0x5A);
            WriteFile(L"f.xml", bytes);
            XmlDocument doc;
            if (!doc.Open(At(L"f.xml")))
                continue;
            ++opened;
            XmlElement root;
            if (doc.GetRoot(root))
                walk(root, walk, 0);
        }
    }
    // Guards against a sweep in which nothing opened and walk was never tried; the whole,
    // unflipped file is among the inputs.
    EXPECT_GT(opened, 0);
}

TEST(Base64Test, DecodesAsTheReaderAlwaysHas)
{
    struct Case {
        const char* in;
        std::vector<std::uint8_t> out;
    } cases[] = {
        {"QUJD", {'A', 'B', 'C'}},
        {"QUI=", {'A', 'B'}},
        {"QQ==", {'A'}},
        {"QUI", {'A', 'B'}},
        {"", {}},
        {"QUJDRA==", {'A', 'B', 'C', 'D'}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> out;
        EXPECT_TRUE(Base64Decode(c.in, std::strlen(c.in), out));
        EXPECT_EQ(out, c.out) << c.in;
    }
    std::vector<std::uint8_t> out;
    EXPECT_FALSE(Base64Decode(nullptr, 4, out));
    EXPECT_TRUE(Base64Decode("!!!!!", 5, out)); // not rejected, just decoded
}

TEST_F(ScratchTest, ForkStreamsWriteConvertedBytes)
{
    // ForkStream opens existing files only, as the missing file further down shows, so this one
    // must be made first.
    ASSERT_TRUE(CreateFileAt(At(L"ab.txt"), nullptr, false));
    {
        ForkStream s;
        ASSERT_TRUE(s.Open(At(L"ab.txt").GetText(), std::ios_base::out, kTextEncodingUTF8));
        s.WriteText(L"a").WriteText(L"b").WriteText(L"");
        EXPECT_TRUE(s.good());
        EXPECT_TRUE(s.Flush());
    }
    EXPECT_EQ(ReadFile(L"ab.txt"), "ab");

    WriteFile(L"long.txt", "0123456789");
    {
        ForkStream s;
        // Despite ate, writing starts at the first byte: the single Mac Roman byte replaces the 0
        // and the other nine digits stay.
        ASSERT_TRUE(s.Open(At(L"long.txt").GetText(), std::ios_base::out | std::ios_base::ate, kTextEncodingMacRoman));
        s.WriteText(L"\u00e9");
    } // the destructor flushes
    // Split in two because a hex escape takes in all hex digits that follow, and 123456789 would
    // become part of it.
    EXPECT_EQ(ReadFile(L"long.txt"),
        "\x8E"
        "123456789"); // opening does not truncate

    ForkStream missing;
    EXPECT_FALSE(missing.Open(At(L"nothing.txt").GetText(), std::ios_base::out, kTextEncodingUTF8));
    EXPECT_TRUE(missing.fail());

    TextFileStream text;
    ASSERT_TRUE(text.Open(At(L"page.html")));
    text << L"caf\u00e9\n" << std::wstring(L"x");
    EXPECT_TRUE(text.Close());
    EXPECT_EQ(ReadFile(L"page.html"), "caf\xC3\xA9\nx");
    TextFileStream again;
    EXPECT_FALSE(again.Open(At(L"page.html"), nullptr, false));
    EXPECT_EQ(ReadFile(L"page.html"), "caf\xC3\xA9\nx");

    FileTypeInfo info;
    info.type = FourCC("TEXT");
    info.creator = FourCC("ttex");
    // The same object opens again after its refusal, and replacing leaves nothing of the old,
    // longer text.
    ASSERT_TRUE(again.Open(At(L"page.html"), &info, true));
    again << L"new";
    EXPECT_TRUE(again.Close());
    EXPECT_EQ(ReadFile(L"page.html"), "new");
    EXPECT_EQ(ReadFile(L"._page.html").substr(38, 8), "TEXTttex");
}
