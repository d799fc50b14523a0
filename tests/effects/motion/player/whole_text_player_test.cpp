// "Elevator", "Silent" and the tickers played in Ruffle: caught where each
// line's first movement ends, and once everything has played.
#include <string>
#include <vector>

#include "../../support/fx_player_support.h"

using fxtest::Ink;
using fxtest::InkIn;
using fxtest::Show;
using playertest::Picture;

namespace {

constexpr int kWidth = 550, kHeight = 400, kBand = 100;

// One item a band: a centred "Elevator", a left-aligned "Silent", and the
// two tickers left-aligned on the stage's left edge. At 16000 ms every
// line's first movement ends at frame 96, eight seconds in.
std::vector<fxtest::PlayedItem> Items(bool none)
{
    const char* const effects[] = {"name=\"Elevator\" speed=\"16000\"", "name=\"Silent\" speed=\"16000\"",
        "name=\"Ticker From Left\" speed=\"16000\"", "name=\"Ticker From Right\" speed=\"16000\""};
    std::vector<fxtest::PlayedItem> items;
    for (int i = 0; i < 4; ++i) {
        fxtest::PlayedItem item;
        item.text = "Hip";
        item.x = i < 2 ? 200 : 0;
        item.y = i * kBand + 30;
        item.fx = none ? "name=\"[None]\"" : effects[i];
        items.push_back(item);
    }
    return items;
}

class WholeTextPlayer : public fxtest::EffectPlayerTest {
protected:
    // As BuildAndPlay, with the first item centred on its place, shot at
    // each movie time given.
    void Play(const std::string& name, bool none, const std::vector<int>& times, const std::vector<Picture*>& pics)
    {
        std::string xml = fxtest::ProjectXml(kWidth, kHeight, 28, Items(none));
        const std::string left = "halign=\"left\"";
        xml.replace(xml.find(left), left.size(), "halign=\"center\"");
        text_data doc;
        ASSERT_NO_FATAL_FAILURE(ReadBack(name, xml, doc));
        ASSERT_EQ(doc.ItemCount(), 4);
        SwfBuildResult result;
        ASSERT_TRUE(BuildSwfMovie(doc, At(name + ".swf"), -1, false, &result))
            << std::string(result.error.begin(), result.error.end());
        PlayAtMovieTimes(name + ".swf", times, kWidth, kHeight, pics);
    }
    static Ink Band(const Picture& pic, int i, int threshold = 24)
    {
        return InkIn(pic, 0, i * kBand, kWidth, kBand, threshold);
    }
};

TEST_F(WholeTextPlayer, LinesStandAtTheirPlacesMidwayAndLeaveNothingBehind)
{
    // Frame 96, where every line's first movement ends, and frame 216, two
    // seconds after the last line has gone.
    Picture none, mid, end;
    Play("none", true, {fxtest::MsOfFrame(96)}, {&none});
    Play("effects", false, {fxtest::MsOfFrame(96), fxtest::MsOfFrame(216)}, {&mid, &end});

    // Frame 96: "Silent"'s line at full size, "Elevator"'s copies together
    // on the line's place, fainter than the text.
    for (int i : {0, 1}) {
        SCOPED_TRACE(i == 0 ? "Elevator" : "Silent");
        const Ink want = Band(none, i), got = Band(mid, i);
        ASSERT_GT(want.count, 300) << Show(want);
        EXPECT_NEAR(got.left, want.left, 3) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.right, want.right, 3) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.top, want.top, 3) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.bottom, want.bottom, 3) << Show(got) << " vs " << Show(want);
    }
    EXPECT_LT(Band(mid, 0, 230).count, Band(none, 0, 230).count / 4) << "the copies are half transparent";
    EXPECT_GT(Band(mid, 1, 230).count, Band(none, 1, 230).count / 2) << "the silent line is opaque";

    // The tickers' lines cross the middle of the stage.
    for (int i : {2, 3}) {
        const Ink line = Band(mid, i);
        ASSERT_GT(line.count, 100) << Show(line);
        EXPECT_LT(line.left, kWidth / 2) << Show(line);
        EXPECT_GT(line.right, kWidth / 2) << Show(line);
    }

    // Once everything has played, nothing is left on the stage.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Band(end, i).count, 0) << i << ": " << Show(Band(end, i));
}

} // namespace
