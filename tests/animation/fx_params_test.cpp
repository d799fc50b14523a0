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
#include "ui/window.h"

namespace {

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
        InitDefaults();
    }
    const FxParamTable* Params() const override
    {
        static const FxParamRow rows[] = {
            {"speed", FxParamKind::kMs, 1500, 0, 60000, L"Speed:", 40, 50, 6, FxField<&TableFx::speed>()},
            {"count", FxParamKind::kInt, 3, 1, 100, L"Count:", 50, 40, 3, FxField<&TableFx::count>()},
            {"scale_factor", FxParamKind::kDouble, 2.5, 0.1, 10, L"Scale:", 50, 40, 0, FxField<&TableFx::factor>()},
            {"color", FxParamKind::kColor, 4294967295.0, 0, 4294967295.0, L"Color:", 35, 32, 0,
                FxField<&TableFx::colour>()},
            {"clockwise", FxParamKind::kBool, 1, 0, 1, L"Clockwise", 80, 80, 0, FxField<&TableFx::clockwise>()},
            // Copied and defaulted, neither shown nor saved.
            {nullptr, FxParamKind::kInt, 50, -5000, 5000, nullptr, 0, 0, 0, FxField<&TableFx::hidden>()},
        };
        static const FxParamTable table{rows, std::size(rows), 6000, 200, text_fx::kLetter, 0};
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

    fx.speed = 700;
    fx.count = 9;
    fx.hidden = -3;
    fx.clockwise = false;
    std::unique_ptr<text_fx> clone(fx.Clone());
    auto* copy = static_cast<TableFx*>(clone.get());
    EXPECT_EQ(copy->speed, 700u);
    EXPECT_EQ(copy->count, 9);
    EXPECT_EQ(copy->hidden, -3);
    EXPECT_FALSE(copy->clockwise);
    EXPECT_NE(copy->out_fx.get(), fx.out_fx.get());
}

class FxParamsXml : public CatalogueTest {
protected:
    std::string Written(text_fx& fx)
    {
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
    Read(read, "<text_fx name=\"Table\" speed=\"-40\" count=\"1000\" scale_factor=\"0\" color=\"4294967295\" />");
    EXPECT_EQ(read.speed, 0u) << "a negative time counts as 0 ms";
    EXPECT_EQ(read.count, 100);
    EXPECT_EQ(read.factor, 0.1);
    EXPECT_EQ(read.colour & 0xFFFFFFu, 0xFFFFFFu) << "white stays white";
    EXPECT_TRUE(read.clockwise) << "a missing attribute keeps its value";

    TableFx again;
    Read(again, "<text_fx name=\"Table\" speed=\"2500\" clockwise=\"false\" />");
    EXPECT_EQ(again.speed, 2500u);
    EXPECT_FALSE(again.clockwise);
    EXPECT_EQ(again.count, 3);
}

class PaneWindow : public Window {
public:
    bool OnCommand(uint32_t command, toolbox::Event* event) override
    {
        return effect && effect->OnCommand(command, event);
    }
    text_fx* effect = nullptr;
};

class FxParamsPanel : public CatalogueTest {
protected:
    void SetUp() override
    {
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
    ASSERT_EQ(fx.param_controls.size(), 10u);
    struct Expect {
        std::uint32_t id;
        toolbox::Rect r; // top, left, bottom, right
    } const expect[] = {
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
    for (std::size_t i = 0; i < std::size(expect); ++i) {
        EXPECT_EQ(fx.param_controls[i]->GetCommandID(), expect[i].id) << i;
        const toolbox::Rect r = Bounds(*fx.param_controls[i]);
        EXPECT_EQ(r, expect[i].r) << "control " << i << ": " << r.top << "," << r.left << "," << r.bottom << ","
                                  << r.right;
    }
    EXPECT_EQ(fx.param_controls[9]->GetCommandID(), 6009u);
    // The exit group follows the last row.
    EXPECT_EQ(Bounds(fx.out_group).top, Bounds(*fx.param_controls[9]).bottom + 8);

    auto& speed = static_cast<EditText&>(*fx.param_controls[1]);
    auto& count = static_cast<EditText&>(*fx.param_controls[4]);
    EXPECT_EQ(speed.GetText(), L"1.50");
    EXPECT_EQ(count.GetText(), L"3");
    speed.SetText(L"1.234", false);
    count.SetText(L"500", false);
    static_cast<CheckBox&>(*fx.param_controls[9]).SetChecked(false, false);
    EXPECT_TRUE(fx.ControlsToParams());
    EXPECT_EQ(fx.speed, 1234u);
    EXPECT_EQ(fx.count, 100) << "held within the row's range";
    EXPECT_FALSE(fx.clockwise);
    EXPECT_TRUE(fx.RemoveControls());
    EXPECT_TRUE(fx.param_controls.empty());
}

} // namespace
