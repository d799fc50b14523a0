// The stretch family's parameters: every name found and cloned with its
// own exit effect, the defaults written in order, elements read back as
// written, values held in range, and the panel's own rows.
#include <memory>
#include <string>
#include <vector>

#include "../../animation/fx_panel_support.h"
#include "../support/fx_catalogue_support.h"
#include "animation/speed_clip_effect.h"
#include "effects/stretch/big_hop_in_effect.h"
#include "effects/stretch/blow_in_effects.h"
#include "effects/stretch/cross_effect.h"
#include "effects/stretch/diag_stretch_effect.h"
#include "effects/stretch/elastic_effect.h"
#include "effects/stretch/frequency_effect.h"
#include "effects/stretch/funnel_effects.h"
#include "effects/stretch/hyper_stretch_effect.h"
#include "effects/stretch/low_scale_effect.h"
#include "effects/stretch/pull_back_effect.h"
#include "effects/stretch/pulled_effects.h"
#include "effects/stretch/pump_stretch_effect.h"
#include "effects/stretch/rubber_effect.h"
#include "effects/stretch/scale_in_effect.h"
#include "effects/stretch/slide_up_effect.h"
#include "effects/stretch/squeeze_effect.h"
#include "effects/stretch/stretch_catalogue.h"
#include "effects/stretch/stretch_step_effects.h"
#include "effects/stretch/tilted_stretch_effect.h"
#include "effects/stretch/triple_char_effect.h"
#include "effects/stretch/uncompress_effect.h"
#include "effects/stretch/zoom_flash_effect.h"
#include "stretch_support.h"
#include "ui/edit_text.h"
#include "ui/static_text.h"

namespace {

using Case = fxtest::XmlCase;
using fxtest::Element;

// Each row holds an effect's name, the attributes a fresh clone writes, and a second set that must
// survive a read and a write. Whole strings are compared, so the order of attributes and the
// spelling of numbers count: "20", not "20.0". The common attributes apply, apply_delay and
// display come first, then the speed, then the effect's other values. ElementsReadBackAsWritten
// needs that order, since it cuts the defaults at "speed=" and takes all that follows as the
// effect's own. A new attribute of an effect therefore goes after its speed, in both strings.
const Case kCases[] = {
    {"Big Hop In", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"2000\"",
        "apply=\"word\" apply_delay=\"0\" display=\"random\" speed=\"1500\""},
    {"Blow In",
        "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\" start_scaley=\"20\" "
        "start_scalex=\"20\"",
        "apply=\"line\" apply_delay=\"40\" display=\"middle_in\" speed=\"250\" start_scaley=\"3\" "
        "start_scalex=\"-5.5\""},
    {"Blow In Bounce",
        "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\" start_scaley=\"20\" "
        "start_scalex=\"20\"",
        "apply=\"word\" apply_delay=\"100\" display=\"random\" speed=\"1200\" start_scaley=\"0.25\" "
        "start_scalex=\"0\""},
    {"Diagonal Stretch", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"all\" apply_delay=\"300\" display=\"middle_out\" speed=\"0\""},
    {"Elastic", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"paragraph\" apply_delay=\"0\" display=\"right_to_left\" speed=\"417\""},
    {"Funnel Down",
        "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\" distance=\"100\" "
        "start_at=\"0\"",
        "apply=\"word\" apply_delay=\"250\" display=\"middle_in_lr\" speed=\"800\" distance=\"40\" "
        "start_at=\"-30\""},
    {"Funnel Up",
        "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\" distance=\"100\" "
        "start_at=\"0\"",
        "apply=\"line\" apply_delay=\"0\" display=\"random\" speed=\"1000\" distance=\"0\" start_at=\"12\""},
    {"Funnel Left",
        "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\" distance=\"100\" "
        "start_at=\"0\"",
        "apply=\"all\" apply_delay=\"500\" display=\"middle_out_rl\" speed=\"2000\" distance=\"-50\" "
        "start_at=\"5\""},
    {"Funnel Right",
        "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\" distance=\"100\" "
        "start_at=\"0\"",
        "apply=\"word\" apply_delay=\"10\" display=\"right_to_left\" speed=\"300\" distance=\"250\" "
        "start_at=\"-100\""},
    {"Hyper Stretch", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"500\"",
        "apply=\"line\" apply_delay=\"150\" display=\"middle_out\" speed=\"83\""},
    {"Low Scale", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"word\" apply_delay=\"600\" display=\"middle_in_rl\" speed=\"1500\""},
    {"Pull Back", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"all\" apply_delay=\"50\" display=\"random\" speed=\"167\""},
    {"Slide Up", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" fade_speed=\"500\"",
        "apply=\"word\" apply_delay=\"120\" display=\"middle_out\" fade_speed=\"2500\""},
    {"Frequency", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"200\" frequency_scale=\"1\"",
        "apply=\"word\" apply_delay=\"100\" display=\"random\" speed=\"250\" frequency_scale=\"0.5\""},
    {"Pulled Left", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\" pull_amount=\"10\"",
        "apply=\"line\" apply_delay=\"0\" display=\"middle_in\" speed=\"500\" pull_amount=\"2.5\""},
    {"Pulled Right", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\" pull_amount=\"10\"",
        "apply=\"word\" apply_delay=\"300\" display=\"right_to_left\" speed=\"1200\" pull_amount=\"-3\""},
    {"Pump Stretch", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"all\" apply_delay=\"20\" display=\"middle_out\" speed=\"83\""},
    {"Rubber", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\" rubber_delay=\"500\"",
        "apply=\"word\" apply_delay=\"400\" display=\"random\" speed=\"750\" rubber_delay=\"0\""},
    {"Scale In", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"paragraph\" apply_delay=\"10\" display=\"middle_in_lr\" speed=\"2500\""},
    {"Zoom Flash", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"100\"",
        "apply=\"word\" apply_delay=\"250\" display=\"right_to_left\" speed=\"40\""},
    {"Stretch Step", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"500\"",
        "apply=\"line\" apply_delay=\"100\" display=\"random\" speed=\"750\""},
    {"Stretch Step 2", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"all\" apply_delay=\"0\" display=\"middle_out_rl\" speed=\"0\""},
    {"Squeeze", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"word\" apply_delay=\"150\" display=\"middle_in_rl\" speed=\"333\""},
    {"Tilted Stretch", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"line\" apply_delay=\"600\" display=\"left_to_right\" speed=\"167\""},
    {"Uncompress", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"paragraph\" apply_delay=\"80\" display=\"random\" speed=\"1750\""},
    {"Cross", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"word\" apply_delay=\"120\" display=\"middle_out\" speed=\"1083\""},
    {"Triple Char", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\" base_scale=\"5\"",
        "apply=\"line\" apply_delay=\"300\" display=\"random\" speed=\"500\" base_scale=\"2.5\""},
};

// The registry, the scratch files and Written come from the family fixture, which is set up with
// the stretch effects' registration; this class adds the way back from text to effect.
class StretchParamsTest : public fxtest::FamilyFileTest<RegisterStretchEffects> {
protected:
    // The raw pointer from ReadEffectText goes straight into a unique_ptr, so the test frees the
    // effect. Callers assert that it is not null before they cast it, because the casts below are
    // unchecked.
    std::unique_ptr<text_fx> Read(const std::string& element)
    {
        return std::unique_ptr<text_fx>(ReadEffectText(scratch, element, false));
    }
};

// Goes by the table and not by the catalogue, so a name in the table that is not registered fails
// at the index. An effect registered but not listed here goes unnoticed by this test.
TEST_F(StretchParamsTest, EveryNameIsFoundAndClonedWithItsDefaults)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::wstring name = fxtest::Wide(c.name);
        const std::int32_t index = fxtest::EntryIndex(registry(), name);
        ASSERT_GE(index, 0);
        // The same entry is asked for twice. With false the pointer stays raw and is used for
        // comparison alone; with true the result goes into a unique_ptr and is freed at the end of
        // the round. Putting the first one into a unique_ptr too would delete an object the test
        // does not own.
        text_fx* prototype = registry().EffectAt(index, false, FxList::kEntry);
        std::unique_ptr<text_fx> clone(registry().EffectAt(index, true, FxList::kEntry));
        ASSERT_NE(clone, nullptr);
        EXPECT_NE(clone.get(), prototype);
        EXPECT_EQ(clone->alias, name);
        // "Slide Up" draws its letters with their glyphs.
        EXPECT_EQ(clone->uses_letter_clip, name == L"Slide Up" ? 0 : 1);
        // The exit effect has to exist before its name is read. Comparing its address with the
        // prototype's then shows that the clone did not just take over the pointer, which would
        // leave two owners for one object.
        ASSERT_NE(clone->out_fx, nullptr);
        EXPECT_EQ(clone->out_fx->name, L"[None]");
        EXPECT_NE(clone->out_fx.get(), prototype->out_fx.get());
        // One comparison of the complete element covers the default values, their order and the
        // absence of extra attributes.
        EXPECT_EQ(Written(*clone), Element(c.name, c.defaults));
    }
}

TEST_F(StretchParamsTest, ElementsReadBackAsWritten)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string element = Element(c.name, c.changed);
        // The text goes through the reader and back through the writer, and must come out the same
        // to the last character. An attribute that is read but not written, or written but not
        // read, shows up here wherever the changed value differs from the default.
        auto effect = Read(element);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(Written(*effect), element);
        // An element without the own attributes keeps the defaults.
        auto bare = Read(Element(c.name, "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\""));
        // This element gives the three common attributes and nothing else, so what the writer puts
        // after them can come only from the effect's own defaults.
        ASSERT_NE(bare, nullptr);
        const std::string defaults = Written(*bare);
        const std::string own = c.defaults;
        // The comparison starts at "speed=", because the common attributes need not match: "Blow
        // In" has a default apply_delay of 200 while the element above says 500. For "Slide Up"
        // the search lands inside "fade_speed=", so the tail compared is speed="500", which the
        // written text contains as well.
        EXPECT_NE(defaults.find(own.substr(own.find("speed="))), std::string::npos) << defaults;
    }
}

TEST_F(StretchParamsTest, SpeedsReadFromFiles)
{
    // The frames follow from the milliseconds: 1500 ms at 12 frames a second is 1.5 * 12 = 18. The
    // three bad inputs must end at 0 and not at the default of 2000, which an absent attribute
    // would leave.
    struct Speed {
        const char* attribute;
        std::int32_t ms;
        std::uint32_t unit_frames; // at 12 fps
    } const speeds[] = {
        {"speed=\"1500\"", 1500, 18},
        // Negative, empty or not a number: no time at all.
        {"speed=\"-1500\"", 0, 0},
        {"speed=\"\"", 0, 0},
        {"speed=\"fast\"", 0, 0},
    };
    for (const Speed& s : speeds) {
        SCOPED_TRACE(s.attribute);
        auto effect = Read(Element("Big Hop In", s.attribute));
        ASSERT_NE(effect, nullptr);
        // The cast is unchecked and holds because the element names "Big Hop In", whose effect is
        // a SpeedClipEffect. Another name put here must be of that base too.
        auto& fx = static_cast<SpeedClipEffect&>(*effect);
        EXPECT_EQ(fx.speed, s.ms);
        EXPECT_EQ(fx.MsToFramesAt(12, fx.speed), s.unit_frames);
    }
}

// Scales that are not numbers keep their value, huge ones are held at a
// thousand; distances at 100000 pixels either way. Each still builds.
TEST_F(StretchParamsTest, ValuesReadFromFilesAreHeldInRange)
{
    // Two kinds of bad value share one element, so the handling of one must not disturb the other:
    // the first falls back to the default 20, the second is cut to the upper limit of 1000. 1e300
    // still fits a double, so it is the limit that acts here and not an overflow of the parser.
    auto nan = Read(Element("Blow In", "start_scaley=\"nan\" start_scalex=\"1e300\""));
    ASSERT_NE(nan, nullptr);
    EXPECT_EQ(static_cast<BlowInEffect&>(*nan).start_scaley, 20);
    EXPECT_EQ(static_cast<BlowInEffect&>(*nan).start_scalex, 1000);
    // The lower limit mirrors the upper one. The -2 beside it shows that a negative scale within
    // the limits is kept as it is, neither raised to zero nor made positive.
    auto low = Read(Element("Blow In Bounce", "start_scaley=\"-1e300\" start_scalex=\"-2\""));
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(static_cast<BlowInBounceEffect&>(*low).start_scaley, -1000);
    EXPECT_EQ(static_cast<BlowInBounceEffect&>(*low).start_scalex, -2);
    // Both numbers still fit a signed 32-bit integer, whose largest value is 2147483647, so they
    // reach the limit as read and do not wrap on the way.
    auto far = Read(Element("Funnel Down", "distance=\"-2000000000\" start_at=\"2000000000\""));
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(static_cast<FunnelDownEffect&>(*far).distance, -100000);
    EXPECT_EQ(static_cast<FunnelDownEffect&>(*far).start_at, 100000);

    fxtest::SwfParserBatch parsed;
    // Holding the values in range is half of the rule; the clip built from the extreme values must
    // also be a file that can be read. The files are gathered in the loop and checked together, so
    // ExpectAllRead comes after the last Add.
    for (text_fx* effect : {nan.get(), low.get(), far.get()}) {
        stretchtest::ClipMovie built(*effect);
        ASSERT_NE(built.clip, nullptr) << fxtest::Narrow(effect->build_error);
        parsed.Add(built.File(), fxtest::Narrow(effect->name));
    }
    parsed.ExpectAllRead();
    // A negative distance starts the letter on the other side.
    stretchtest::ClipMovie far_built(*far);
    // Positions in the clip are in twips, 20 to a pixel: 100000 * 20 = 2000000. The distance was
    // held at -100000, so the sign is turned on the way to the position. The effect is built anew
    // for this, as the loop's ClipMovie ended with its round.
    EXPECT_EQ(far_built.At(0).y, 2000000);
}

// A pull too large to be a number is held at a thousand either way; one
// that is not a number keeps the default. Turn delays that are negative,
// empty or not a number are no delay at all. Each still builds.
TEST_F(StretchParamsTest, PullsAndTurnDelaysReadFromFiles)
{
    // -1e400 lies beyond the range of a double, whose largest value is about 1.8e308, so it stands
    // for a number that overflows while being parsed, and "inf" for an infinity spelled out. "nan"
    // needs a case of its own because it compares false with both limits, so a plain range check
    // would let it through. 2.5 is exact in binary, which lets the test compare doubles with
    // EXPECT_EQ.
    struct Pull {
        const char* attribute;
        double pull;
    } const pulls[] = {
        {"pull_amount=\"-1e400\"", -1000},
        {"pull_amount=\"inf\"", 1000},
        {"pull_amount=\"nan\"", 10},
        {"pull_amount=\"2.5\"", 2.5},
    };
    fxtest::SwfParserBatch parsed;
    for (const Pull& p : pulls) {
        SCOPED_TRACE(p.attribute);
        auto effect = Read(Element("Pulled Left", p.attribute));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(static_cast<PulledLeftEffect&>(*effect).pull_amount, p.pull);
        stretchtest::ClipMovie built(*effect);
        ASSERT_NE(built.clip, nullptr) << fxtest::Narrow(effect->build_error);
        parsed.Add(built.File(), p.attribute);
    }
    parsed.ExpectAllRead();
    // The bad delays mirror those of the speeds. The default is 500, so a result of 0 shows that
    // the attribute was read and turned into no delay, not passed over.
    struct Delay {
        const char* attribute;
        std::int32_t ms;
    } const delays[] = {
        {"rubber_delay=\"750\"", 750},
        {"rubber_delay=\"-750\"", 0},
        {"rubber_delay=\"\"", 0},
        {"rubber_delay=\"soon\"", 0},
    };
    for (const Delay& d : delays) {
        SCOPED_TRACE(d.attribute);
        auto effect = Read(Element("Rubber", d.attribute));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(static_cast<RubberEffect&>(*effect).rubber_delay, d.ms);
        // The element gives no speed, so it must still be the default 1000. A reader that put the
        // delay into the speed, both being times in milliseconds, would fail here.
        EXPECT_EQ(static_cast<RubberEffect&>(*effect).speed, 1000);
    }
}

// The base scale of "Triple Char" is saved though no row shows it: a
// preset's value changes the start, one too large is held at a thousand,
// one that is not a number keeps 5. Each still builds.
TEST_F(StretchParamsTest, BaseScalesReadFromFiles)
{
    // Scales in the clip are 16.16 fixed point, where 65536 is 1.0. 2.5 * 65536 = 163840, and the
    // default 5 gives 327680. For -1000 the exact product is -65536000, and the clip is expected
    // to hold -65535999, one unit nearer zero; the comparison is exact, so a change in how scales
    // are converted shows up in this row.
    struct Base {
        const char* attribute;
        double scale;
        std::int32_t start_sx; // the letter's scale x at frame 0
    } const bases[] = {
        {"base_scale=\"2.5\"", 2.5, 163840},
        {"base_scale=\"-1e9\"", -1000, -65535999},
        {"base_scale=\"nan\"", 5, 327680},
    };
    fxtest::SwfParserBatch parsed;
    for (const Base& b : bases) {
        SCOPED_TRACE(b.attribute);
        auto effect = Read(Element("Triple Char", b.attribute));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(static_cast<TripleCharEffect&>(*effect).base_scale, b.scale);
        // The scale has no row in the panel, so the panel tests would not notice a clone that lost
        // it. It is checked for values that differ from the default as well, since a freshly
        // constructed 5 would pass for a copied one.
        std::unique_ptr<text_fx> clone(effect->Clone());
        EXPECT_EQ(static_cast<TripleCharEffect&>(*clone).base_scale, b.scale);
        stretchtest::ClipMovie built(*effect);
        ASSERT_NE(built.clip, nullptr) << fxtest::Narrow(effect->build_error);
        // Ties the stored value to what is shown: the letter at frame 0 starts at the base scale
        // itself, before the shrinking sets in.
        EXPECT_EQ(built.At(0).sx, b.start_sx);
        parsed.Add(built.File(), b.attribute);
    }
    parsed.ExpectAllRead();
}

// The pull of "Elastic" is no attribute, yet every copy has it.
TEST_F(StretchParamsTest, ElasticPullsAHundredPixels)
{
    // The element of "Elastic" in kCases has no pull, so the tests that write and read elements
    // cannot see this value go wrong. It is checked on the object and on its clone instead.
    ElasticEffect fx;
    EXPECT_EQ(fx.pull, 100);
    std::unique_ptr<text_fx> clone(fx.Clone());
    EXPECT_EQ(static_cast<ElasticEffect&>(*clone).pull, 100);
}

// Looks at ownership from the source's side: deleting a clone must leave the source's exit effect
// in place and usable.
TEST_F(StretchParamsTest, ACloneOwnsItsExitEffect)
{
    BigHopInEffect source;
    // 750 is not the default of 2000, so finding it in the clone proves that the value was carried
    // over and not set again by the constructor.
    source.speed = 750;
    text_fx* exit = source.out_fx.get();
    ASSERT_NE(exit, nullptr);
    std::unique_ptr<text_fx> clone(source.Clone());
    EXPECT_EQ(static_cast<BigHopInEffect&>(*clone).speed, 750);
    ASSERT_NE(clone->out_fx, nullptr);
    EXPECT_NE(clone->out_fx.get(), exit);
    // The order matters: the clone goes first, then the source's exit effect is looked at. If the
    // two shared one object it would be deleted here, and the source would be left with a dangling
    // pointer.
    clone.reset();
    EXPECT_EQ(source.out_fx.get(), exit);
    EXPECT_EQ(exit->name, L"[None]");
}

using toolbox::Rect;

using fxtest::Make;
using fxtest::Own;
using fxtest::PanelCase;
using fxtest::Plus;
using fxtest::TimeRow;

// The panel starts at (10, 10): "Apply To:" at 10, "Display:" at 34, the own
// rows from 58, 16 high and 8 apart; the exit rows 8 below the last.
const PanelCase kPanels[] = {
    // The speed takes an unsigned decimal.
    {"Big Hop In", Make<BigHopInEffect>, TimeRow(L"Speed:", L"2.00", kFilterUnsignedDecimal), 82},
    {"Pull Back", Make<PullBackEffect>, TimeRow(L"Speed:", L"1.00", kFilterUnsignedDecimal), 82},
    // Any text may be typed into the speed.
    {"Diagonal Stretch", Make<DiagStretchEffect>, TimeRow(L"Speed:", L"1.00"), 82},
    {"Elastic", Make<ElasticEffect>, TimeRow(L"Speed:", L"1.00"), 82},
    {"Hyper Stretch", Make<HyperStretchEffect>, TimeRow(L"Speed:", L"0.50"), 82},
    {"Low Scale", Make<LowScaleEffect>, TimeRow(L"Speed:", L"1.00"), 82},
    {"Slide Up", Make<SlideUpEffect>, TimeRow(L"Speed:", L"0.50"), 82},
    // The scales in a second row, no field filtering its keys.
    {"Blow In", Make<BlowInEffect>,
        Plus(TimeRow(L"Speed:", L"1.00"),
            {{6003, L"Start Scale X:", 0, 10, 82, 70, nullptr}, {6004, nullptr, 0, 88, 82, 40, L"20.00"},
                {6005, L"Start Scale Y:", 0, 136, 82, 70, nullptr}, {6006, nullptr, 0, 214, 82, 40, L"20.00"}}),
        106},
    {"Blow In Bounce", Make<BlowInBounceEffect>,
        Plus(TimeRow(L"Speed:", L"1.00"),
            {{6003, L"Start Scale X:", 0, 10, 82, 70, nullptr}, {6004, nullptr, 0, 88, 82, 40, L"20.00"},
                {6005, L"Start Scale Y:", 0, 136, 82, 70, nullptr}, {6006, nullptr, 0, 214, 82, 40, L"20.00"}}),
        106},
    // The distance takes digits, the shift a sign as well.
    {"Funnel Down", Make<FunnelDownEffect>,
        Plus(TimeRow(L"Speed:", L"1.00", kFilterUnsignedDecimal),
            {{6003, L"Distance:", 0, 10, 82, 50, nullptr}, {6004, nullptr, kFilterDigits, 68, 82, 40, L"100"},
                {6005, L"Start At:", 0, 116, 82, 40, nullptr},
                {6006, nullptr, kFilterSignedInteger, 164, 82, 40, L"0"}}),
        106},
    {"Cross", Make<CrossEffect>, TimeRow(L"Speed:", L"1.00", kFilterUnsignedDecimal), 82},
    // The base scale has no row.
    {"Triple Char", Make<TripleCharEffect>, TimeRow(L"Speed:", L"1.00"), 82},
    {"Stretch Step", Make<StretchStepEffect>, TimeRow(L"Speed:", L"0.50", kFilterUnsignedDecimal), 82},
    {"Stretch Step 2", Make<StretchStep2Effect>, TimeRow(L"Speed:", L"1.00", kFilterUnsignedDecimal), 82},
    {"Pump Stretch", Make<PumpStretchEffect>, TimeRow(L"Speed:", L"1.00"), 82},
    {"Scale In", Make<ScaleInEffect>, TimeRow(L"Speed:", L"1.00"), 82},
    {"Zoom Flash", Make<ZoomFlashEffect>, TimeRow(L"Speed:", L"0.10"), 82},
    {"Squeeze", Make<SqueezeEffect>, TimeRow(L"Speed:", L"1.00"), 82},
    {"Tilted Stretch", Make<TiltedStretchEffect>, TimeRow(L"Speed:", L"1.00"), 82},
    {"Uncompress", Make<UncompressEffect>, TimeRow(L"Speed:", L"1.00"), 82},
    // The scale and the pull take unsigned decimals.
    {"Frequency", Make<FrequencyEffect>,
        Plus(TimeRow(L"Speed:", L"0.20", kFilterUnsignedDecimal),
            {{6003, L"Scale:", 0, 10, 82, 40, nullptr}, {6004, nullptr, kFilterUnsignedDecimal, 58, 82, 40, L"1.00"}}),
        106},
    {"Pulled Left", Make<PulledLeftEffect>,
        Plus(TimeRow(L"Speed:", L"1.00", kFilterUnsignedDecimal),
            {{6003, L"Pull:", 0, 10, 82, 35, nullptr}, {6004, nullptr, kFilterUnsignedDecimal, 53, 82, 40, L"10.00"}}),
        106},
    {"Pulled Right", Make<PulledRightEffect>,
        Plus(TimeRow(L"Speed:", L"1.00", kFilterUnsignedDecimal),
            {{6003, L"Pull:", 0, 10, 82, 35, nullptr}, {6004, nullptr, kFilterUnsignedDecimal, 53, 82, 40, L"10.00"}}),
        106},
    // A second time row, neither filtering its keys.
    {"Rubber", Make<RubberEffect>,
        Plus(TimeRow(L"Speed:", L"1.00"),
            {{6003, L"Turn Delay:", 0, 10, 82, 60, nullptr}, {6004, nullptr, 0, 78, 82, 50, L"0.50"},
                {6005, L"sec", 0, 136, 82, 20, nullptr}}),
        106},
    {"Funnel Right", Make<FunnelRightEffect>,
        Plus(TimeRow(L"Speed:", L"1.00", kFilterUnsignedDecimal),
            {{6003, L"Distance:", 0, 10, 82, 50, nullptr}, {6004, nullptr, kFilterDigits, 68, 82, 40, L"100"},
                {6005, L"Start At:", 0, 116, 82, 40, nullptr},
                {6006, nullptr, kFilterSignedInteger, 164, 82, 40, L"0"}}),
        106},
};

class StretchPanelTest : public FxPanelTest {
protected:
    // The index counts labels as well as fields. A time row takes 0 to 2, being the label, the
    // field and "sec", so the speed field is 1. A second row starts at 3 with its label and has
    // its first field at 4; where a second label follows at 5, its field is 6. The cast is
    // unchecked, so the index of a label must not be passed.
    static EditText& Field(text_fx& fx, std::size_t index)
    {
        return static_cast<EditText&>(*fx.panel->param_controls[index]);
    }
};

// Compares the controls with the table one by one, in the order the effect adds them. Moving a
// row, or inserting a control before others, changes the ids and places of those after it.
TEST_F(StretchPanelTest, OwnRowsStandWhereTheyShould)
{
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<text_fx> fx(c.make());
        Show(*fx);
        // The sizes must agree before the loop indexes the controls by the table's rows. It also
        // catches a control the table does not list.
        ASSERT_EQ(fx->panel->param_controls.size(), c.own.size());
        for (std::size_t i = 0; i < c.own.size(); ++i) {
            const Own& want = c.own[i];
            SCOPED_TRACE(want.id);
            Control& control = *fx->panel->param_controls[i];
            EXPECT_EQ(control.GetCommandID(), want.id);
            Rect r;
            control.GetBounds(r);
            // The left edges in the table follow from the widths with 8 pixels between controls.
            // In "Blow In" the first label is at 10 and 70 wide, so its field is at 10 + 70 + 8 =
            // 88; that is 40 wide, so the next label is at 88 + 40 + 8 = 136.
            EXPECT_EQ(r.left, want.left);
            EXPECT_EQ(r.top, want.top);
            EXPECT_EQ(r.right - r.left, want.width);
            EXPECT_EQ(r.bottom - r.top, 16);
            // A row of the table with a label describes a static text, one without describes an
            // edit field. The filter and the shown text are compared for fields alone; in a
            // label's row they have no effect.
            if (want.label) {
                EXPECT_NE(dynamic_cast<StaticText*>(&control), nullptr);
                EXPECT_EQ((*control.GetControlHandle())->text, want.label);
            } else {
                auto* field = dynamic_cast<EditText*>(&control);
                ASSERT_NE(field, nullptr);
                EXPECT_EQ(field->GetFilterMode(), want.filter);
                EXPECT_EQ(field->GetText(), want.shown);
            }
        }
        Rect group;
        fx->panel->out_group.GetBounds(group);
        // One own row puts the exit group at 58 + 16 + 8 = 82, two put it at 82 + 16 + 8 = 106. An
        // effect that gains a row must move the group down by 24.
        EXPECT_EQ(group.top, c.exit_top);
        EXPECT_EQ(group.left, 10);
        // The controls are taken away while the effect still lives; it is destroyed at the end of
        // this round, before the next one is shown.
        fx->RemoveControls();
    }
}

// 3 typed into "Start Scale X:" and 5 into "Start Scale Y:" are saved as
// start_scaley and start_scalex, the names files have always used.
TEST_F(StretchPanelTest, TypedScalesAreSavedUnderTheirOldNames)
{
    BlowInEffect fx;
    Show(fx);
    // The two typed values differ from each other and from the default 20, so a field that went to
    // the wrong member, or was not read, cannot pass.
    Field(fx, 4).SetText(L"3", false);
    Field(fx, 6).SetText(L"5", false);
    EXPECT_TRUE(fx.ControlsToParams());
    EXPECT_EQ(fx.start_scaley, 3);
    EXPECT_EQ(fx.start_scalex, 5);
    // The preset is written after the controls are gone, so what it holds comes from the effect's
    // values and not from the fields.
    fx.RemoveControls();
    // This fixture is not the family's file fixture, so the test brings a scratch folder of its
    // own.
    FxScratch scratch;
    const std::string file = scratch.File("typed.fx");
    ASSERT_TRUE(WritePresetFile(fx, FxScratch::AsPath(file), true));
    const std::string text = ReadWhole(file);
    // The speed is part of the text looked for, to pin the order as well: speed, then
    // start_scaley, then start_scalex.
    EXPECT_NE(text.find("speed=\"1000\" start_scaley=\"3\" start_scalex=\"5\""), std::string::npos) << text;
}

// Seconds typed into "Turn Delay:" become the turn delay and nothing else.
TEST_F(StretchPanelTest, ATypedTurnDelayIsTheTurnDelay)
{
    RubberEffect fx;
    Show(fx);
    // Field 4 is the delay; field 1, the speed, is left as shown. ControlsToParams still has to
    // yield 1000 for the speed, while 1.25 seconds become 1250 ms.
    Field(fx, 4).SetText(L"1.25", false);
    EXPECT_TRUE(fx.ControlsToParams());
    EXPECT_EQ(fx.rubber_delay, 1250);
    EXPECT_EQ(fx.speed, 1000);
    fx.RemoveControls();
    FxScratch scratch;
    const std::string file = scratch.File("typed.fx");
    ASSERT_TRUE(WritePresetFile(fx, FxScratch::AsPath(file), true));
    const std::string text = ReadWhole(file);
    EXPECT_NE(text.find("speed=\"1000\" rubber_delay=\"1250\""), std::string::npos) << text;
}

// Seconds typed become whole milliseconds, truncated.
TEST_F(StretchPanelTest, TypedSecondsReadBackAsMilliseconds)
{
    // 0.0005 seconds are half a millisecond, which truncates to 0 where rounding half up would
    // give 1. The last column is the text once the stored value is put back into the field, with
    // two decimals: 2500 ms shows as 2.50.
    struct Typed {
        const wchar_t* text;
        std::int32_t ms;
        const wchar_t* shown_again;
    } const cases[] = {
        {L"2.5", 2500, L"2.50"},
        {L"0.0005", 0, L"0.00"},
    };
    for (const Typed& t : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(t.text)));
        // Each case starts with a new effect at the default of 2000 ms, so the 0 of the second
        // case cannot be left over from the first.
        BigHopInEffect fx;
        Show(fx);
        Field(fx, 1).SetText(t.text, false);
        EXPECT_TRUE(fx.ControlsToParams());
        EXPECT_EQ(fx.speed, t.ms);
        // Without this call the field would still show the typed text. It is refilled from the
        // stored milliseconds, so the comparison covers the way back as well.
        fx.ParamsToControls();
        EXPECT_EQ(Field(fx, 1).GetText(), t.shown_again);
        fx.RemoveControls();
    }
}

} // namespace
