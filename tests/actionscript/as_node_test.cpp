// The syntax tree node: child list bookkeeping, descriptions and copies.

#include <gtest/gtest.h>

#include <string>

#include "actionscript/as_node.h"
#include "tree_dump.h"

namespace {

// Each child's text is its position at creation, so Parent(3) reads "012" and later moves show up
// in the order of the digits.
AsNodeHolder Parent(int children)
{
    AsNodeHolder parent(AsNode::Create(kAsList));
    for (int i = 0; i < children; ++i)
        parent->AddChild(AsNode::Create(kAsIdentifier, std::to_string(i).c_str()));
    return parent;
}

// Joins the texts without a separator, which stays readable only while each text is a single
// character.
std::string Texts(const AsNode* node)
{
    std::string out;
    for (std::uint32_t i = 0; i < node->GetChildCount(); ++i)
        out += node->GetChild(i)->GetText();
    return out;
}

TEST(AsNode, CapacityGrowsByTwiceTheCountPlusOne)
{
    AsNodeHolder node(AsNode::Create(kAsList));
    EXPECT_EQ(node->GetChildCount(), 0u);
    EXPECT_EQ(node->GetCapacity(), 4u);
    // Room for four at first; the fifth child raises it to 2 * 4 + 1 = 9 and the tenth to 2 * 9 +
    // 1 = 19.
    const std::uint32_t expected[] = {4, 4, 4, 4, 9, 9, 9, 9, 9, 19};
    for (std::uint32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(node->AddChild(AsNode::Create(kAsNumber)), i + 1);
        EXPECT_EQ(node->GetCapacity(), expected[i]) << "after child " << i + 1;
        EXPECT_EQ(node->GetChild(i)->GetParent(), node.get());
    }
}

TEST(AsNode, InsertRemoveReplace)
{
    auto node = Parent(3);
    // Kept as a raw pointer because the refused insertion leaves the node with the caller, and the
    // later successful one hands it to the parent.
    AsNode* extra = AsNode::Create(kAsIdentifier, "x");
    EXPECT_FALSE(node->InsertChild(3, extra)); // appending is AddChild's job
    EXPECT_EQ(extra->GetParent(), nullptr);
    EXPECT_EQ(Texts(node.get()), "012");
    EXPECT_TRUE(node->InsertChild(0, extra));
    EXPECT_EQ(Texts(node.get()), "x012");
    EXPECT_EQ(extra->GetParent(), node.get());

    // Position 2 of "x012" holds "1". A removed node has no parent any more and belongs to the
    // caller, hence the holder.
    AsNodeHolder removed(node->RemoveChild(2));
    ASSERT_TRUE(removed);
    EXPECT_STREQ(removed->GetText(), "1");
    EXPECT_EQ(removed->GetParent(), nullptr);
    EXPECT_EQ(Texts(node.get()), "x02");
    EXPECT_EQ(node->GetChild(3), nullptr);
    EXPECT_EQ(node->RemoveChild(3), nullptr);

    AsNodeHolder other(AsNode::Create(kAsList));
    AsNode* stranger = AsNode::Create(kAsNumber, "7");
    other->AddChild(stranger);
    // A position past the end changes nothing: the new node is not taken over and keeps the parent
    // it had.
    EXPECT_EQ(node->ReplaceChild(3, stranger), nullptr);
    EXPECT_EQ(stranger->GetParent(), other.get());

    AsNode* fresh = AsNode::Create(kAsNumber, "9");
    // The replaced child comes back detached, for the caller to release, and the new one takes its
    // position.
    AsNodeHolder former(node->ReplaceChild(1, fresh));
    EXPECT_STREQ(former->GetText(), "0");
    EXPECT_EQ(former->GetParent(), nullptr);
    EXPECT_EQ(fresh->GetParent(), node.get());
    EXPECT_EQ(Texts(node.get()), "x92");

    EXPECT_EQ(node->IndexOfChild(fresh), 1);
    EXPECT_EQ(node->IndexOfChild(stranger), -1);
}

TEST(AsNode, Describe)
{
    struct Case {
        std::uint32_t kind;
        const char* text;
        const char* description;
    };
    // The doubled backslash is C++ spelling: the node's text holds a backslash and an n, and the
    // description shows them undecoded.
    const Case cases[] = {
        {kAsString, "", "String = \"\"; "},
        {kAsString, "a\\nb", "String = \"a\\nb\"; "},
        {kAsNoOp, "b", "NoOp = b; "},
        {kAsPreIncrement, "", "++x"},
        {kAsIf, "", "if"},
        {kAsForIn, "", "for..in"},
        {kAsDefineFunction, "f", "Define Function = f; "},
        {kAsLessEqual, "", "<="},
        {kAsInstanceOf, "", "instanceof"},
    };
    for (const auto& c : cases) {
        AsNodeHolder node(AsNode::Create(c.kind, c.text));
        EXPECT_STREQ(node->Describe(), c.description);
    }
    AsNodeHolder node(AsNode::Create(kAsIdentifier, "a"));
    // The description follows the current kind, not the one given at creation, while the text is
    // kept.
    node->SetKind(kAsDefineVariable);
    EXPECT_STREQ(node->Describe(), "Define Variable = a; ");
}

TEST(AsNode, DeepCopyIsIndependent)
{
    AsNodeHolder root(AsNode::Create(kAsAssign, AsNode::Create(kAsIdentifier, "x"),
        AsNode::Create(kAsAdd, AsNode::Create(kAsNumber, "1"), AsNode::Create(kAsString, "s"))));
    // Both flags are set so that the checks below can show that neither kind of copy carries them
    // over.
    root->SetStatementFlag(1);
    root->GetChild(1)->SetStatementFlag(1);
    const std::string before = DumpTree(root.get());

    AsNode* copy = root->GetChild(1)->DeepCopy();
    EXPECT_EQ(copy->GetParent(), nullptr);
    EXPECT_EQ(copy->GetStatementFlag(), 0u);
    EXPECT_EQ(DumpTree(copy), "+\n  Number = 1;\n  String = \"s\";\n");
    // Released before the comparison, to prove that freeing the copy leaves the original's nodes
    // alone.
    copy->Release();
    EXPECT_EQ(DumpTree(root.get()), before);

    // Copy takes the node alone, without its children, whereas DeepCopy takes the whole subtree.
    AsNodeHolder shallow(root->Copy());
    EXPECT_EQ(shallow->GetChildCount(), 0u);
    EXPECT_EQ(shallow->GetKind(), kAsAssign);
    EXPECT_EQ(shallow->GetStatementFlag(), 0u);
}

} // namespace
