// Directory entries, class ids and the object pool of the compound-file
// writer: the rules a reader of the directory depends on.
#include "fla/cf_directory_entry.h"
#include "fla/cf_object.h"

#include "test_support.h"

#include <gtest/gtest.h>

using test::Bytes;

namespace {

class CfEntryTest : public ::testing::Test {
protected:
    // The pool is a single instance shared by the whole process, so it is emptied after each test
    // to keep objects from carrying over to the next.
    void TearDown() override { CfObjectPool::Instance().DeleteAll(); }
};

TEST_F(CfEntryTest, ClsidKeepsDisplayOrderAndSwapsTheFirstThreeGroupsInTheFile)
{
    Clsid id;
    // Gives the bytes 00, 11, 22 up to FF, all different, so a swapped pair shows.
    for (int i = 0; i < 16; ++i)
        id.bytes_[i] = static_cast<std::uint8_t>(0x11 * i);
    // Writing at offset 2 of 20 bytes checks that the offset is honoured.
    Bytes file(20, 0);
    id.Write(file, 2);
    // The groups of 4, 2 and 2 bytes are stored little-endian, so 00112233 becomes 33 22 11 00;
    // the last eight bytes keep their order.
    EXPECT_EQ(Bytes(file.begin() + 2, file.begin() + 18), test::Hex("33 22 11 00 55 44 77 66 88 99 AA BB CC DD EE FF"));
    Clsid back;
    back.Read(file, 2);
    EXPECT_EQ(Bytes(back.bytes_, back.bytes_ + 16), Bytes(id.bytes_, id.bytes_ + 16));
    EXPECT_EQ(back.ToText(), L"{00112233-4455-6677-8899-aabbccddeeff}");
    EXPECT_EQ(Clsid().ToText(), L"{00000000-0000-0000-0000-000000000000}");
}

TEST_F(CfEntryTest, NamesAreCutTo31UnitsOfTheirLow16Bits)
{
    struct Case {
        std::wstring name;
        std::wstring stored;
        Bytes field_start;
        // The length is in bytes and counts the terminator, so "Ab" gives (2 + 1) * 2 = 6 and a
        // name cut to 31 units gives 64.
        std::uint16_t length;
    };
    // The 0x1F600 case needs a wchar_t wider than 16 bits: Name() keeps the whole value while the
    // image holds only F600, low byte first.
    const Case cases[] = {
        {L"", L"", test::Hex("00 00"), 2},
        {L"Ab", L"Ab", test::Hex("41 00 62 00 00 00"), 6},
        {std::wstring(1, wchar_t(0x1F600)), std::wstring(1, wchar_t(0x1F600)), test::Hex("00 F6 00 00"), 4},
        {std::wstring(40, L'q'), std::wstring(31, L'q'), test::Hex("71 00"), 64},
    };
    for (const Case& c : cases) {
        CfStreamEntry entry(c.name, 0);
        EXPECT_EQ(entry.Name(), c.stored);
        const Bytes& image = entry.Image();
        EXPECT_EQ(Bytes(image.begin(), image.begin() + static_cast<long>(c.field_start.size())), c.field_start);
        EXPECT_EQ(image[64] | image[65] << 8, c.length);
        const std::size_t used = 2 * c.stored.size();
        // The rest of the 64-byte field must be zero, which includes the terminator.
        for (std::size_t i = used; i < 64; ++i)
            EXPECT_EQ(image[i], 0) << i;
    }
}

TEST_F(CfEntryTest, SiblingTreeSortsShorterNamesFirstThenByCode)
{
    struct Case {
        std::vector<std::wstring> names; // in the order added
        int child; // index into names
        std::vector<std::pair<int, int>> left_right; // per name, -1 none
    };
    // The entry at place n / 2 of each sorted run becomes its root. Four names sort as Page 1,
    // Media 1, Contents, Symbol 1: place 2 is Contents, and of the two before it place 1 is Media
    // 1, with Page 1 to its left.
    const Case cases[] = {
        {{L"A"}, 0, {{-1, -1}}},
        {{L"Page 10", L"Page 9"}, 0, {{1, -1}, {-1, -1}}},
        {{L"symbol 1", L"Symbol 1", L"Page 1"}, 1, {{-1, -1}, {2, 0}, {-1, -1}}},
        {{L"Contents", L"Page 1", L"Media 1", L"Symbol 1"}, 0, {{2, 3}, {-1, -1}, {1, -1}, {-1, -1}}},
    };
    for (const Case& c : cases) {
        CfRootEntry root;
        root.SetIndex(0);
        std::vector<CfStreamEntry*> entries;
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            entries.push_back(CfNew<CfStreamEntry>(c.names[i], 1));
            // The root holds id 0, so the names take ids from 1; the links in the images are these
            // ids.
            entries.back()->SetIndex(static_cast<int>(i) + 1);
            root.AddChild(entries.back());
        }
        root.BuildTree();
        // Turns an index into names into a directory id, leaving -1 for no link.
        auto id = [](int index) { return index < 0 ? -1 : index + 1; };
        EXPECT_EQ(static_cast<std::int32_t>(test::Get32(root.Image(), 76)), id(c.child));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            SCOPED_TRACE(std::string(c.names[i].begin(), c.names[i].end()));
            EXPECT_EQ(static_cast<std::int32_t>(test::Get32(entries[i]->Image(), 68)), id(c.left_right[i].first));
            EXPECT_EQ(static_cast<std::int32_t>(test::Get32(entries[i]->Image(), 72)), id(c.left_right[i].second));
        }
    }
}

TEST_F(CfEntryTest, StorageChildrenRefuseDuplicateNames)
{
    CfStorageEntry storage(L"S");
    CfStreamEntry a(L"a", 0), b(L"b", 0), again(L"a", 0), stranger(L"x", 0);
    storage.AddChild(&a);
    storage.AddChild(&b);
    // A second "a" is dropped without a return value to tell, so the count below is what shows it.
    storage.AddChild(&again);
    EXPECT_EQ(storage.Children().size(), 2u);
    EXPECT_FALSE(storage.RenameChild(&a, L"a")); // its own name is taken
    EXPECT_FALSE(storage.RenameChild(&a, L"b"));
    EXPECT_EQ(a.Name(), L"a");
    EXPECT_TRUE(storage.RenameChild(&a, L"c"));
    EXPECT_EQ(a.Name(), L"c");
    EXPECT_FALSE(storage.RenameChild(nullptr, L"d"));
    // An entry that was never added cannot be removed.
    EXPECT_FALSE(storage.RemoveChild(&stranger));
    EXPECT_TRUE(storage.RemoveChild(&b));
    storage.AddChild(&again); // "a" is free again after the rename
    EXPECT_EQ(storage.Children().size(), 2u);
}

TEST_F(CfEntryTest, UnusedEntryAndMemoryInput)
{
    CfDirectoryEntry unused;
    // An unused entry is zero but for its three links, which are -1, and a name length of 2 for
    // the terminator alone.
    Bytes expected(128, 0);
    test::Put16(expected, 64, 2);
    for (int offset : {68, 72, 76})
        test::Put32(expected, offset, 0xFFFFFFFF);
    EXPECT_EQ(unused.Image(), expected);
    EXPECT_FALSE(CfObjectPool::Instance().Register(nullptr));

    CfMemoryInput input(test::Hex("01 02 03"));
    // The EE filler shows that a read of 2 bytes at offset 1 leaves the bytes on either side
    // untouched.
    Bytes buffer(4, 0xEE);
    EXPECT_EQ(input.Read(buffer, 1, 2), 2);
    EXPECT_EQ(buffer, test::Hex("EE 01 02 EE"));
    EXPECT_EQ(input.Available(), 1);
    EXPECT_EQ(input.ReadByte(), 3);
    // Past the end ReadByte gives 0, just as for a stored zero byte, while the block read below
    // gives -1.
    EXPECT_EQ(input.ReadByte(), 0);
    EXPECT_EQ(input.Read(buffer, 0, 4), -1);
}

} // namespace
