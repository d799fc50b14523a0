// Every tag class of the library, written, read back and written again.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <typeinfo>

#include "corpus.h"
#include "swf/swf_reader.h"
#include "swf/swf_tag_factory.h"
#include "test_util.h"

namespace {

std::unique_ptr<SwfReader> Parse(const Bytes& movie)
{
    auto r = std::make_unique<SwfReader>();
    EXPECT_TRUE(r->OpenMemory(movie.data(), movie.size(), true, 0, true));
    return r;
}

Bytes WriteBack(SwfReader& r)
{
    SwfOutStream out(r.header.version);
    for (const auto& t : r.Tags())
        t->Write(out);
    return out.Bytes();
}

// The codes of a list, sprite children included.
void CollectCodes(const SwfTag* t, std::set<std::uint16_t>& codes, std::set<std::string>& classes)
{
    codes.insert(t->TagCode());
    classes.insert(typeid(*t).name());
    if (const auto* sprite = dynamic_cast<const DefineSpriteTag*>(t))
        for (const SwfTag* child : sprite->Tags())
            CollectCodes(child, codes, classes);
}

} // namespace

TEST(Corpus, WriteReadWriteGivesTheSameBytes)
{
    const Bytes movie = corpus::Movie();
    auto r = Parse(movie);
    ASSERT_FALSE(r->Tags().empty());
    EXPECT_EQ(r->Tags().back()->TagCode(), 0);
    EXPECT_EQ(r->frameCount, 2); // the sprite's frames are its own
    const std::size_t header = movie.size() - WriteBack(*r).size();
    const Bytes again = WriteBack(*r);
    EXPECT_EQ(again, Bytes(movie.begin() + static_cast<std::ptrdiff_t>(header), movie.end()));

    // Tag by tag, so that a difference names its tag.
    auto made = corpus::Tags();
    ASSERT_EQ(made.size(), r->Tags().size());
    for (std::size_t i = 0; i < made.size(); ++i) {
        SwfOutStream a(6), b(6);
        made[i]->Write(a);
        r->Tags()[i]->Write(b);
        EXPECT_EQ(a.Bytes(), b.Bytes()) << "tag " << i << ", code " << made[i]->TagCode();
        EXPECT_EQ(typeid(*made[i]), typeid(*r->Tags()[i])) << "tag " << i;
    }
}

TEST(Corpus, CoversEveryTagClass)
{
    auto r = Parse(corpus::Movie());
    std::set<std::uint16_t> codes;
    std::set<std::string> classes;
    for (const auto& t : r->Tags())
        CollectCodes(t.get(), codes, classes);
    // Every code the factory makes a class for is in the movie, as that
    // class; codes it does not know stay raw.
    std::size_t known = 0;
    for (std::uint16_t code = 0; code < 1024; ++code) {
        auto made = SwfCreateKnownTag(code, 0);
        if (!made)
            continue;
        ++known;
        EXPECT_TRUE(codes.count(code)) << "no tag of code " << code;
        EXPECT_TRUE(classes.count(typeid(*made).name())) << "no " << typeid(*made).name();
    }
    EXPECT_EQ(known, 45u);
    for (std::uint16_t unknown : {77, 200, 1023}) {
        EXPECT_TRUE(codes.count(unknown));
        EXPECT_FALSE(SwfCreateKnownTag(unknown, 0));
    }
    EXPECT_TRUE(classes.count(typeid(RawTag).name()));
}
