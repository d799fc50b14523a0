// The movie holding every tag class of the SWF library, read by an
// independent parser.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "../swf/corpus.h"
#include "player_support.h"

using namespace playertest;

TEST(SwfCorpus, IndependentParserReadsEveryTag)
{
    ASSERT_TRUE(fs::exists(Harness() / "node_modules" / "swf-parser"))
        << "run scripts/install-deps to install the player modules";
    std::string templ = (fs::temp_directory_path() / "swf-corpus-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    const fs::path dir = templ;
    const corpus::Bytes movie = corpus::Movie();
    {
        std::ofstream out(dir / "corpus.swf", std::ios::binary);
        out.write(reinterpret_cast<const char*>(movie.data()), static_cast<std::streamsize>(movie.size()));
    }
    const fs::path listing = dir / "corpus.tags";
    const int status
        = RunProgram({"node", (Harness() / "parse.mjs").string(), (dir / "corpus.swf").string(), "--tags"}, listing);
    const std::string text = Slurp(listing);
    fs::remove_all(dir);
    ASSERT_EQ(status, 0) << text;
    std::vector<std::string> names;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            names.push_back(line);
    // Every tag we wrote, sprite children included, End tags excepted.
    std::size_t written = 0;
    for (const auto& t : corpus::Tags()) {
        if (t->TagCode() != 0)
            ++written;
        if (const auto* sprite = dynamic_cast<const DefineSpriteTag*>(t.get()))
            for (const SwfTag* child : sprite->Tags())
                written += child->TagCode() != 0;
    }
    EXPECT_EQ(names.size(), written) << text;
    // Only the tags it does not know stay raw bodies: FreeCharacter and the
    // two codes no one knows.
    EXPECT_EQ(std::count(names.begin(), names.end(), "RawBody"), 3) << text;
    for (const char* expected : {"DefineMorphShape", "DefineFont", "DefineText", "DefineDynamicText",
             "DefineVideoStream", "DefineSound", "DefineButton"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected << "\n" << text;
}
