#include "ui/file_dialog.h"

#include <algorithm>
#include <cwctype>

#include "core/text_encoding.h"
#include "platform/toolbox/file_chooser.h"
#include "ui/alert_box.h"
#include "ui/file_types.h"
#include "ui/replace_dialog.h"

using namespace toolbox;

namespace {

std::vector<std::wstring> Split(const std::wstring& text)
{
    std::vector<std::wstring> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(L';', start);
        if (end == std::wstring::npos)
            end = text.size();
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

FileFilterEntry EntryFor(uint32_t type)
{
    FileFilterEntry entry;
    entry.type = type;
    std::wstring filter;
    if (FileTypeFilter(type, filter))
        entry.extensions = Split(filter);
    return entry;
}

bool SameIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
        return std::towlower(wint_t(x)) == std::towlower(wint_t(y));
    });
}

// Whether the name ends in "." and the extension, letters of either case;
// extensions are ASCII, so no locale decides what the same letter is.
bool EndsWithExtension(const std::wstring& name, const std::wstring& extension)
{
    if (name.size() < extension.size() + 1 || name[name.size() - extension.size() - 1] != L'.')
        return false;
    auto fold = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c; };
    return std::equal(extension.begin(), extension.end(), name.end() - std::ptrdiff_t(extension.size()),
        [&](wchar_t x, wchar_t y) { return fold(x) == fold(y); });
}

constexpr uint32_t kImageTypes[]
    = {Code("BMPf"), Code("GIFf"), Code("JPEG"), Code("PICT"), Code("PNGf"), Code("8BPS"), Code("TIFF"), Code("TPIC")};

} // namespace

void FileFilterList::Insert(FileFilter filter, int32_t position)
{
    size_t at = position < 0 ? 0 : std::min<size_t>(size_t(position), filters.size());
    filters.insert(filters.begin() + at, std::move(filter));
}

bool FileFilterList::AddAllFiles(int32_t position)
{
    FileFilter all;
    all.name = L"All Files";
    all.entries.push_back(FileFilterEntry{{L"*"}, kAnyFileType});
    Insert(std::move(all), position);
    return true;
}

bool FileFilterList::AddType(uint32_t type, const wchar_t* name, int32_t position)
{
    FileFilter filter;
    if (name)
        filter.name = name;
    else
        FileTypeName(type, filter.name);
    filter.entries.push_back(EntryFor(type));
    Insert(std::move(filter), position);
    return true;
}

bool FileFilterList::AddGroup(const std::wstring& name, int32_t count, const uint32_t* types, int32_t position)
{
    FileFilter filter;
    filter.name = name;
    for (int32_t i = 0; types && i < count; ++i)
        filter.entries.push_back(EntryFor(types[i]));
    Insert(std::move(filter), position);
    return true;
}

bool FileFilterList::AddTextTypes()
{
    AddType(Code("TEXT"), nullptr, kFilterAppend);
    return AddAllFiles(kFilterAppend);
}

bool FileFilterList::AddImageTypes()
{
    AddGroup(L"All Images", int32_t(std::size(kImageTypes)), kImageTypes, kFilterAppend);
    for (uint32_t type : kImageTypes)
        AddType(type, nullptr, kFilterAppend);
    return AddAllFiles(kFilterAppend);
}

void FileDialog::Init(int32_t new_kind)
{
    kind = new_kind;
    current_filter = 0;
    options = FileDialogOptions();
}

bool FileDialog::ShowItem(const std::filesystem::path& item, bool folder) const
{
    const auto& filters = options.filters.Filters();
    if (folder || filters.empty())
        return true;
    if (current_filter < 0 || size_t(current_filter) >= filters.size())
        return false;
    const FileFilter& filter = filters[size_t(current_filter)];
    // Files here carry no type code, so only the match-all type can match one.
    for (const FileFilterEntry& entry : filter.entries)
        if (entry.type == kAnyFileType)
            return true;
    std::wstring extension = Utf8ToWide(item.extension().string());
    if (extension.empty())
        return false;
    extension.erase(0, 1);
    for (const FileFilterEntry& entry : filter.entries)
        for (const std::wstring& accepted : entry.extensions)
            if (SameIgnoringCase(accepted, extension))
                return true;
    return false;
}

void FileDialog::FormatChosen(int32_t index, std::wstring* name)
{
    const bool ours = index >= 0 && size_t(index) < options.filters.Size();
    current_filter = ours ? index : -1;
    // Only a pick outside the list's own filters puts the default extension
    // on the name; without one the name is left alone.
    if (kind != kSave || ours || !name || options.default_extension.empty())
        return;
    size_t dot = name->rfind(L'.');
    if (dot != std::wstring::npos)
        name->resize(dot);
    *name += L"." + options.default_extension;
}

bool FileDialog::Run(FileDialogResult& result, WindowRef parent, const FileDialogOptions* given)
{
    result.chosen = false;
    if (given)
        options = *given;
    current_filter = 0;
    FileChooserRequest request;
    request.kind = FileChooserKind(kind);
    request.parent = parent;
    request.title = options.window_title;
    request.action_label = options.action_label;
    request.cancel_label = options.cancel_label;
    request.message = options.message;
    request.save_name = options.save_name;
    // A typed name that does not end in the default extension gets it, so
    // that the file shows among its kind when it is opened again.
    if (kind == kSave)
        request.default_suffix = options.default_extension;
    request.folder = options.start_folder;
    request.allow_multiple = options.allow_multiple;
    if (kind != kChooseFolder)
        for (const FileFilter& filter : options.filters.Filters())
            request.formats.push_back(filter.name);
    // A save lists the files of the chosen kind, as Open does: in a list of
    // every file a click on a movie's name puts that name on a project.
    if (kind == kOpen || kind == kSave)
        request.show = [this](const std::filesystem::path& item, bool folder) { return ShowItem(item, folder); };
    if (kind != kChooseFolder)
        request.format_chosen = [this](int32_t index, std::wstring* name) { FormatChosen(index, name); };

    FileChooserReply reply;
    if (GetFileChooser().Run(request, &reply) != noErr)
        return false;
    if (reply.items.empty())
        return false;
    // A name the user typed that does not end in the dialog's extension gets
    // it, as Open lists only files that end in it ("Intro v1.2" would be
    // saved as a file of no kind and then hidden). The chooser does it
    // before its own question about replacing a file; should it not have,
    // the question is asked here about the file that will be written.
    std::wstring save_name = reply.save_name;
    // A typed name is a name, never a way out of the chosen folder.
    const bool one_name = !save_name.empty() && save_name.find_first_of(std::wstring(L"/\0", 2)) == std::wstring::npos
        && save_name != L"." && save_name != L"..";
    const bool complete = kind == kSave && one_name && !options.default_extension.empty()
        && !EndsWithExtension(save_name, options.default_extension);
    if (complete)
        save_name += L"." + options.default_extension;
    result.filter_index = current_filter;
    result.count = 0;
    result.further.clear();
    bool every = true;
    std::wstring refused;
    for (std::filesystem::path item : reply.items) {
        if (kind == kSave && !item.empty()) {
            std::string name;
            if (!one_name || !WideToUtf8(save_name, name))
                item.clear();
            else
                item /= name;
        }
        if (item.empty()) {
            every = false;
            continue;
        }
        // The file is taken by the name the dialog gave; a name that is not
        // UTF-8 text would reach another file, so it is refused.
        if (!IsUtf8Text(item.string())) {
            refused += L"\n" + Utf8ToWide(item.string());
            every = false;
            continue;
        }
        if (result.count == 0)
            result.first = item;
        else
            result.further.push_back(item);
        ++result.count;
        result.chosen = true;
    }
    if (!refused.empty()) {
        AlertBox::ShowErrorText(parent, L"Name Not Supported",
            L"Quillet can only use files and folders whose names are UTF-8 text. Rename the item in a file manager, "
            L"then choose it again:%ls",
            {refused});
        result.chosen = false;
        return false;
    }
    if (complete && every && result.count == 1) {
        const int32_t answer = ConfirmReplace(result.first, parent, 0);
        if (answer != -1 && answer != kReplace) {
            result.chosen = false;
            return false;
        }
    }
    return every;
}
