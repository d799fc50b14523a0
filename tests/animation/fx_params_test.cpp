// The parameter table and the standard effect built on it, proven by a
// test-only effect: defaults, copies, XML, panel rows, clamping on read.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "animation/fx_params.h"
#include "animation/none_out_effect.h"
#include "animation/standard_fx.h"
#include "animation/text_fx_xml.h"
#include "core/xml_document.h"
#include "fx_file_support.h"
#include "platform/toolbox/toolbox.h"
#include "ui/buttons.h"
#include "ui/color_button.h"
#include "ui/edit_text.h"
#include "ui/popup_menu.h"
#include "ui/window.h"

namespace {

// Covers a time, a whole number, a double, a colour, a switch and one row with neither attribute
// nor label. The members start at zero while every row's default is non-zero, so a field that
// holds its default after construction must have got it from the table.
class TableFx : public fx_class<TableFx> {
public:
    std::uint32_t speed = 0;
    std::int32_t count = 0;
    double factor = 0;
    std::uint32_t colour = 0;
    bool clockwise = false;
    std::int32_t hidden = 0;

    TableFx()
    {
        uses_letter_clip = 1;
        SetName(L"Table", true);
        // Has to run in this constructor: the zero initialisers above are applied after the base
        // class is built and would wipe out defaults set any earlier, and a virtual call to
        // Params() reaches this class's override only once the base constructors are done.
        InitDefaults();
    }
    const FxParamTable* Params() const override
    {
        // Static, like the table below, because the caller gets a bare pointer that must stay
        // valid after the return. The order of the rows is the order of the XML attributes and of
        // the panel's controls, so moving a row breaks the expected strings and the control
        // indexes in the tests. Limits are doubles for every kind; a double holds 4294967295
        // exactly.
        static const FxParamRow rows[] = {
            {.attribute = "speed",
                .field = FxField<&TableFx::speed>(),
                .kind = FxParamKind::kMs,
                .default_value = 1500,
                .min_value = 0,
                .max_value = 60000,
                .label = L"Speed:",
                .label_width = 40,
                .field_width = 50,
                .key_filter = 6},
            {.attribute = "count",
                .field = FxField<&TableFx::count>(),
                .default_value = 3,
                .min_value = 1,
                .max_value = 100,
                .label = L"Count:",
                .label_width = 50,
                .field_width = 40,
                .key_filter = 3},
            {.attribute = "scale_factor",
                .field = FxField<&TableFx::factor>(),
                .kind = FxParamKind::kDouble,
                .default_value = 2.5,
                .min_value = 0.1,
                .max_value = 10,
                .label = L"Scale:",
                .label_width = 50,
                .field_width = 40},
            {.attribute = "color",
                .field = FxField<&TableFx::colour>(),
                .kind = FxParamKind::kColor,
                .default_value = 4294967295.0,
                .min_value = 0,
                .max_value = 4294967295.0,
                .label = L"Color:",
                .label_width = 35,
                .field_width = 32},
            {.attribute = "clockwise",
                .field = FxField<&TableFx::clockwise>(),
                .kind = FxParamKind::kBool,
                .default_value = 1,
                .min_value = 0,
                .max_value = 1,
                .label = L"Clockwise",
                .label_width = 80,
                .field_width = 80},
            // Copied and defaulted, neither shown nor saved.
            {.field = FxField<&TableFx::hidden>(), .default_value = 50, .min_value = -5000, .max_value = 5000},
        };
        static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = text_fx::kLetter};
        return &table;
    }
};

// The row kinds beyond the plain ones: a duration without "sec", a 32-bit
// float, a popup saved as words, colour buttons sharing one label; a panel
// without the apply row whose exit rows start 20 below.
class KindsFx : public fx_class<KindsFx> {
public:
    std::int32_t speed = 0;
    float end_scale = 0;
    std::uint32_t cursor_type = 0;
    std::uint32_t line1 = 0, line2 = 0, line3 = 0;

    KindsFx()
    {
        uses_letter_clip = 1;
        SetName(L"Kinds", true);
        InitDefaults();
    }
    const FxParamTable* Params() const override
    {
        // Parallel arrays indexed by the stored value: 1 shows as "Line Blink" in the popup and is
        // saved as "line_blink". Both must keep the same length and order, or the panel and the
        // XML would disagree about a value. The row gives no default, so a new effect starts at 0,
        // the first entry.
        static constexpr const wchar_t* kItems[] = {L"Line", L"Line Blink", L"Box", L"Box Blink"};
        static constexpr const char* kWords[] = {"line", "line_blink", "box", "box_blink"};
        static const FxParamRow rows[] = {
            {.attribute = "speed",
                .field = FxField<&KindsFx::speed>(),
                .kind = FxParamKind::kMsNoUnit,
                .default_value = 300,
                .min_value = 0,
                .label = L"Speed:",
                .label_width = 40,
                .field_width = 50,
                .key_filter = 6},
            {.attribute = "end_scale",
                .field = FxField<&KindsFx::end_scale>(),
                .kind = FxParamKind::kDouble,
                .default_value = 5.0,
                .min_value = 0,
                .max_value = 50,
                .label = L"End Scale:",
                .label_width = 60,
                .field_width = 50},
            {.attribute = "cursor_type",
                .field = FxField<&KindsFx::cursor_type>(),
                .kind = FxParamKind::kPopup,
                .label = L"Cursor Type:",
                .label_width = 70,
                .field_width = 80,
                .items = kItems,
                .words = kWords},
            {.attribute = "line1_color",
                .field = FxField<&KindsFx::line1>(),
                .kind = FxParamKind::kColor,
                .default_value = 0x00FF00,
                .min_value = 0,
                .max_value = 4294967295.0,
                .label = L"Colors:",
                .label_width = 40,
                .field_width = 32,
                .button_apart = true},
            {.attribute = "line2_color",
                .field = FxField<&KindsFx::line2>(),
                .kind = FxParamKind::kColor,
                .default_value = 0x00FFFF,
                .min_value = 0,
                .max_value = 4294967295.0,
                .field_width = 32,
                .same_row = true},
            {.attribute = "line3_color",
                .field = FxField<&KindsFx::line3>(),
                .kind = FxParamKind::kColor,
                .default_value = 0x0000FF,
                .min_value = 0,
                .max_value = 4294967295.0,
                .field_width = 32,
                .same_row = true},
        };
        // Naming the base rows leaves out the apply row, which moves the effect's own rows up by
        // one step of 24. The delay of 1200 differs from the 200 of the other effect, so the tests
        // can tell that it is read from the table.
        static const FxParamTable table{.rows = rows,
            .default_apply_delay = 1200,
            .default_apply = text_fx::kLetter,
            .base_rows = kFxDisplayRow | kFxExitRows,
            .exit_rows_below = 20};
        return &table;
    }
};

TEST(FxParams, DefaultsAndCopies)
{
    TableFx fx;
    EXPECT_EQ(fx.apply_delay, 200u);
    EXPECT_EQ(fx.speed, 1500u);
    EXPECT_EQ(fx.count, 3);
    EXPECT_EQ(fx.factor, 2.5);
    EXPECT_EQ(fx.colour, 0xFFFFFFFFu);
    EXPECT_TRUE(fx.clockwise);
    EXPECT_EQ(fx.hidden, 50);
    ASSERT_NE(fx.out_fx, nullptr);
    EXPECT_EQ(fx.out_fx->name, L"[None]");

    // The three numbers differ from both their defaults and zero, and the switch is turned against
    // its default of true, so a clone that was merely constructed afresh would fail below.
    fx.speed = 700;
    fx.count = 9;
    fx.hidden = -3;
    fx.clockwise = false;
    // Clone() returns a raw pointer that the caller owns. The cast down is unchecked and relies on
    // the clone having the same class as its source.
    std::unique_ptr<text_fx> clone(fx.Clone());
    auto* copy = static_cast<TableFx*>(clone.get());
    EXPECT_EQ(copy->speed, 700u);
    EXPECT_EQ(copy->count, 9);
    EXPECT_EQ(copy->hidden, -3);
    EXPECT_FALSE(copy->clockwise);
    // The exit effect is duplicated, not shared: each copy holds its own, so changing or
    // destroying one leaves the other alone.
    EXPECT_NE(copy->out_fx.get(), fx.out_fx.get());
}

TEST(FxParams, NewKindsDefaultAndCopy)
{
    KindsFx fx;
    EXPECT_EQ(fx.apply_delay, 1200u);
    EXPECT_EQ(fx.speed, 300);
    // The row's default is a double while the field is a float; 5.0 fits both exactly, so plain
    // equality holds.
    EXPECT_EQ(fx.end_scale, 5.0f);
    EXPECT_EQ(fx.cursor_type, 0u);
    EXPECT_EQ(fx.line1, 0x00FF00u);
    EXPECT_EQ(fx.line2, 0x00FFFFu);
    EXPECT_EQ(fx.line3, 0x0000FFu);
    fx.end_scale = 2.2f;
    fx.cursor_type = 3;
    std::unique_ptr<text_fx> clone(fx.Clone());
    auto* copy = static_cast<KindsFx*>(clone.get());
    EXPECT_EQ(copy->end_scale, 2.2f);
    EXPECT_EQ(copy->cursor_type, 3u);
}

// Carries an effect through real files in both directions: Written() saves a preset and returns
// its text, Read() parses a handmade element into an effect.
class FxParamsXml : public CatalogueTest {
protected:
    std::string Written(text_fx& fx)
    {
        // Each call overwrites the same scratch file. The checks here are EXPECTs because the
        // ASSERT macros return without a value and so cannot be used in a function that returns a
        // string.
        const std::string file = scratch.File("table.fx");
        EXPECT_TRUE(WritePresetFile(fx, FxScratch::AsPath(file), true));
        EXPECT_TRUE(XmllintAccepts(file)) << ReadWhole(file);
        return ReadWhole(file);
    }
    // Reads the attributes of the first element of a file's text into fx.
    void Read(text_fx& fx, const std::string& element)
    {
        const std::string file = scratch.File("in.xml");
        WriteWhole(file, "<xml version=\"1.0\" encoding=\"UTF-8\">\n" + element + "\n</xml>\n");
        XmlDocument document;
        XmlElement root, child;
        XmlChildren children;
        XmlAttributes attributes;
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on with
        // an effect whose attributes were not read. The document stays in scope until the
        // attributes have been applied.
        ASSERT_TRUE(document.Open(FxScratch::AsPath(file)));
        ASSERT_TRUE(document.GetRoot(root));
        ASSERT_TRUE(root.GetChildren(children));
        ASSERT_TRUE(children.At(0, child));
        ASSERT_TRUE(child.GetAttributes(attributes));
        fx.ReadXmlAttributes(child, attributes);
    }
    FxScratch scratch;
};

TEST_F(FxParamsXml, WritesTheRowsInOrderAndClampsOnRead)
{
    TableFx fx;
    EXPECT_EQ(Written(fx),
        "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
        "<text_fx name=\"Table\" version_major=\"1\" version_minor=\"0\" apply=\"letter\" apply_delay=\"200\" "
        "display=\"left_to_right\" speed=\"1500\" count=\"3\" scale_factor=\"2.5\" color=\"4294967295\" "
        "clockwise=\"true\" >\n"
        "<text_fx name=\"[None]\" version_major=\"1\" version_minor=\"0\" >\n"
        "</text_fx>\n"
        "</text_fx>\n"
        "\n</xml>\n");

    TableFx read;
    // One value breaks each kind of limit. Taken as unsigned, -40 would wrap to 4294967256 and be
    // held to 60000, so a result of 0 shows that the sign is dealt with first. 1000 comes down to
    // the maximum of 100, and 0 goes up to the minimum of 0.1.
    Read(read, "<text_fx name=\"Table\" speed=\"-40\" count=\"1000\" scale_factor=\"0\" color=\"4294967295\" />");
    EXPECT_EQ(read.speed, 0u) << "a negative time counts as 0 ms";
    EXPECT_EQ(read.count, 100);
    EXPECT_EQ(read.factor, 0.1);
    EXPECT_EQ(read.colour & 0xFFFFFFu, 0xFFFFFFu) << "white stays white";
    EXPECT_TRUE(read.clockwise) << "a missing attribute keeps its value";

    TableFx again;
    // The counterpart to the missing attribute above: an explicit "false" does override the
    // default of true, while count, absent here, stays at 3.
    Read(again, "<text_fx name=\"Table\" speed=\"2500\" clockwise=\"false\" />");
    EXPECT_EQ(again.speed, 2500u);
    EXPECT_FALSE(again.clockwise);
    EXPECT_EQ(again.count, 3);
}

TEST_F(FxParamsXml, NewKindsWriteAndRead)
{
    KindsFx fx;
    fx.end_scale = 2.2f; // written through a double, in six significant digits
    fx.cursor_type = 1;
    // As a double, 2.2f is about 2.20000005, which six digits round back to "2.2". Colours are
    // saved as decimal numbers: 0x00FF00 gives 65280, 0x00FFFF gives 65535 and 0x0000FF gives 255.
    EXPECT_NE(Written(fx).find(" display=\"left_to_right\" speed=\"300\" end_scale=\"2.2\" cursor_type=\"line_blink\" "
                               "line1_color=\"65280\" line2_color=\"65535\" line3_color=\"255\" >"),
        std::string::npos)
        << Written(fx);
    // A value outside the popup's words is written empty; 5.0 as "5".
    fx.end_scale = 5.0f;
    fx.cursor_type = 7;
    EXPECT_NE(Written(fx).find(" end_scale=\"5\" cursor_type=\"\" line1_color="), std::string::npos) << Written(fx);

    // Each case lists its attributes and the three values expected after reading. Where an
    // attribute is absent, the expected value is the one the effect held before the read.
    const struct {
        const char* attributes;
        std::int32_t speed;
        float end_scale;
        std::uint32_t cursor_type;
    } cases[] = {
        {"speed=\"1500\" end_scale=\"0.5\" cursor_type=\"box_blink\"", 1500, 0.5f, 3},
        {"end_scale=\"1e9\" cursor_type=\"box\"", 300, 50.0f, 2}, // held in the row's range
        {"speed=\"-40\" end_scale=\"-3\"", 0, 0.0f, 1}, // no cursor_type: the value stays
        {"end_scale=\"nan\" cursor_type=\"Box\"", 300, 5.0f, 1}, // NaN: the default; words match exactly
        {"cursor_type=\"\"", 300, 2.2f, 1}, {"cursor_type=\"4\"", 300, 2.2f, 1}, // a number is not one of the words
    };
    for (const auto& c : cases) {
        KindsFx read;
        // Starting from 2.2 and 1 rather than the defaults 5.0 and 0 separates a value that was
        // kept from one that was reset: NaN ends at 5.0, so it was reset, while an unknown word
        // ends at 1, so it was kept.
        read.end_scale = 2.2f;
        read.cursor_type = 1;
        Read(read, std::string("<text_fx name=\"Kinds\" ") + c.attributes + " />");
        EXPECT_EQ(read.speed, c.speed) << c.attributes;
        EXPECT_EQ(read.end_scale, c.end_scale) << c.attributes;
        EXPECT_EQ(read.cursor_type, c.cursor_type) << c.attributes;
    }
}

// Hands the commands of its controls to the effect on show, and reports them as unhandled while no
// effect is set.
class PaneWindow : public Window {
public:
    bool OnCommand(uint32_t command, toolbox::Event* event) override
    {
        return effect && effect->OnCommand(command, event);
    }
    // Not owned. The tests set it before ShowControls(), so that the effect is in place for
    // commands from the first control onwards.
    text_fx* effect = nullptr;
};

// Puts an effect's panel into a real window and pane, so that ids, bounds, shown texts and the way
// back into the fields can be checked together.
class FxParamsPanel : public CatalogueTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the effects are registered on top of it, and the
        // window must exist before the pane that is created inside it. TearDown() undoes this in
        // reverse, and gtest calls it even when an ASSERT here fails.
        CatalogueTest::SetUp();
        toolbox::Reset();
        registry().RegisterAll();
        ASSERT_TRUE(window.Create(100, 100, 400, 300, 0, nullptr));
        ASSERT_TRUE(pane.Create(&window, 1, toolbox::Rect{0, 0, 300, 400}, L""));
    }
    void TearDown() override
    {
        pane.Destroy();
        window.Destroy();
        toolbox::Reset();
        CatalogueTest::TearDown();
    }
    static toolbox::Rect Bounds(Control& c)
    {
        toolbox::Rect r;
        c.GetBounds(r);
        return r;
    }
    struct Expected {
        std::uint32_t id;
        toolbox::Rect r; // top, left, bottom, right
    };
    // The effect's first controls have these ids and bounds.
    template <std::size_t N> static void ExpectControls(const text_fx& fx, const Expected (&expect)[N])
    {
        // Stops before the loop can index past the end. N comes from the array's length; controls
        // beyond it are not compared, so a test that needs the exact number checks the size
        // itself.
        ASSERT_GE(fx.panel->param_controls.size(), N);
        for (std::size_t i = 0; i < N; ++i) {
            EXPECT_EQ(fx.panel->param_controls[i]->GetCommandID(), expect[i].id) << i;
            const toolbox::Rect r = Bounds(*fx.panel->param_controls[i]);
            EXPECT_EQ(r, expect[i].r) << "control " << i << ": " << r.top << "," << r.left << "," << r.bottom << ","
                                      << r.right;
        }
    }
    PaneWindow window;
    GroupBox pane;
};

TEST_F(FxParamsPanel, RowsIdsValuesAndReadBack)
{
    TableFx fx;
    window.effect = &fx;
    fx.ShowControls(&window, &pane, toolbox::Rect{10, 10, 210, 310});
    // Speed: label, field, "sec"; Count: label, field; Scale: label, field;
    // Color: label and button; the check box.
    ASSERT_EQ(fx.panel->param_controls.size(), 10u);
    // The origin is 10 and each row takes 24, so after the apply and display rows the first own
    // row is at 10 + 2 * 24 = 58. Controls are 16 high. A field starts 8 after its label: 10 + 40
    // + 8 = 58 for Speed. The colour button has no such gap and starts at 45, where its label
    // ends. Labels and "sec" use up ids too.
    const Expected expect[] = {
        {6000, {58, 10, 74, 50}},
        {6001, {58, 58, 74, 108}},
        {6002, {58, 116, 74, 136}},
        {6003, {82, 10, 98, 60}},
        {6004, {82, 68, 98, 108}},
        {6005, {106, 10, 122, 60}},
        {6006, {106, 68, 122, 108}},
        {6007, {130, 10, 146, 45}},
        {6008, {130, 45, 146, 77}},
    };
    ExpectControls(fx, expect);
    EXPECT_EQ(fx.panel->param_controls[9]->GetCommandID(), 6009u);
    // The exit group follows the last row.
    EXPECT_EQ(Bounds(fx.panel->out_group).top, Bounds(*fx.panel->param_controls[9]).bottom + 8);

    // The index counts every control, so the "sec" after the Speed field makes Count's field
    // number 4, not 3. The casts are unchecked and depend on the order of the rows.
    auto& speed = static_cast<EditText&>(*fx.panel->param_controls[1]);
    auto& count = static_cast<EditText&>(*fx.panel->param_controls[4]);
    EXPECT_EQ(speed.GetText(), L"1.50");
    EXPECT_EQ(count.GetText(), L"3");
    // Times are shown in seconds with two decimals but read back to the millisecond, so 1.234
    // becomes 1234. The panel refuses the 500 outright, whereas reading XML would bring it down to
    // the limit of 100.
    speed.SetText(L"1.234", false);
    count.SetText(L"500", false);
    static_cast<CheckBox&>(*fx.panel->param_controls[9]).SetChecked(false, false);
    EXPECT_TRUE(fx.ControlsToParams());
    EXPECT_EQ(fx.speed, 1234u);
    EXPECT_EQ(fx.count, 3) << "refused beyond the row's range: the stored value stays";
    EXPECT_FALSE(fx.clockwise);
    EXPECT_TRUE(fx.RemoveControls());
    EXPECT_EQ(fx.panel, nullptr);
}

TEST_F(FxParamsPanel, NewKindsRowsValuesReadBackAndDisposal)
{
    KindsFx fx;
    // Differs from the table's default of kLetter, so a read-back that reset the hidden apply
    // setting would show up at the end.
    fx.apply = text_fx::kWord;
    fx.cursor_type = 2;
    window.effect = &fx;
    fx.ShowControls(&window, &pane, toolbox::Rect{10, 10, 210, 310});
    // No apply row: "Display:" at the origin, the own rows from 34. Speed:
    // label and field, no "sec"; End Scale: label, field; Cursor Type:
    // label, popup; Colors: label, then three buttons a gap apart.
    ASSERT_EQ(fx.panel->param_controls.size(), 10u);
    // One base row puts the first own row at 10 + 24 = 34. With button_apart the first button
    // starts 8 after its label, at 58; same_row keeps the next two on that line, each 32 + 8 = 40
    // further right, at 98 and 138. Having no label, they take one id each.
    const Expected expect[] = {
        {6000, {34, 10, 50, 50}},
        {6001, {34, 58, 50, 108}},
        {6002, {58, 10, 74, 70}},
        {6003, {58, 78, 74, 128}},
        {6004, {82, 10, 98, 80}},
        {6005, {82, 88, 98, 168}},
        {6006, {106, 10, 122, 50}},
        {6007, {106, 58, 122, 90}},
        {6008, {106, 98, 122, 130}},
        {6009, {106, 138, 122, 170}},
    };
    ExpectControls(fx, expect);
    // The last row ends at 122 and the table asks for 20 below it, in place of the 8 seen with the
    // other effect.
    EXPECT_EQ(Bounds(fx.panel->out_group).top, 122 + 20);

    auto& speed = static_cast<EditText&>(*fx.panel->param_controls[1]);
    auto& scale = static_cast<EditText&>(*fx.panel->param_controls[3]);
    auto& popup = static_cast<PopupMenu&>(*fx.panel->param_controls[5]);
    auto& third = static_cast<ColorButton&>(*fx.panel->param_controls[9]);
    EXPECT_EQ(speed.GetText(), L"0.30");
    EXPECT_EQ(scale.GetText(), L"5.00");
    EXPECT_EQ(popup.GetItemCount(), 4);
    std::wstring item;
    // The selection counts from 0 and equals the stored value, so 2 picks the third item, "Box".
    EXPECT_EQ(popup.GetSelected(&item), 2);
    EXPECT_EQ(item, L"Box");
    EXPECT_EQ(third.GetColor(), 0x0000FFu);

    speed.SetText(L"1.234", false);
    scale.SetText(L"2.25", false);
    popup.SetSelected(3);
    // Only the third button changes, so line1 keeping its colour below shows that each button on
    // the shared row writes to its own field.
    third.SetColor(0x123456, false);
    EXPECT_TRUE(fx.ControlsToParams());
    EXPECT_EQ(fx.speed, 1234);
    EXPECT_EQ(fx.end_scale, 2.25f);
    EXPECT_EQ(fx.cursor_type, 3u);
    EXPECT_EQ(fx.line3, 0x123456u);
    EXPECT_EQ(fx.line1, 0x00FF00u);
    EXPECT_EQ(fx.apply, text_fx::kWord) << "a row the panel does not show keeps its value";

    // Every own control goes with the panel.
    int disposed = 0;
    // The watchers have to be attached while the controls still exist. Their callback captures the
    // counter by reference, so it must be declared outside the loop and outlive the controls; a
    // total of 10 means one disposal for each control.
    for (const auto& c : fx.panel->param_controls)
        toolbox::AddDisposeWatcher(*c->GetControlHandle(), &disposed, [&] { ++disposed; });
    EXPECT_TRUE(fx.RemoveControls());
    EXPECT_EQ(fx.panel, nullptr);
    EXPECT_EQ(disposed, 10);
}

} // namespace
