/*
 * Checks a width and a height field against the SizeRule passed with each call, either one field
 * as the user leaves it or both in order.
 */
#include "app/publish_page.h"

#include <utility>

using toolbox::ControlRef;
using toolbox::WindowRef;

void SizeFields::RefuseWhereTyped(std::function<void(EditText&)> left)
{
    for (EditText* field : {&width_field, &height_field}) {
        field->SetFilterMode(kFilterSignedInteger);
        field->SetCommitHandler(
            [left](EditText* f, void*) {
                // Other commit keys bring no check from this handler.
                if (f->CommitKey() == u'\t')
                    left(*f);
            },
            nullptr);
    }
}

EditText* SizeFields::FieldOf(ControlRef control)
{
    if (!control)
        return nullptr;
    for (EditText* field : {&width_field, &height_field}) {
        if (field->GetControlHandle()[0] == control)
            return field;
    }
    return nullptr;
}

EditText* SizeFields::Refused(WindowRef window, const SizeRule& rule)
{
    // Width is read first and the loop stops at the first refusal, so two bad sizes bring one
    // message.
    const std::pair<EditText*, int32_t> fields[] = {{&width_field, rule.width_name}, {&height_field, rule.height_name}};
    for (const auto& [field, name] : fields) {
        if (!field->ReadIntegerOrRefuse(window, name, rule.minimum, rule.maximum, rule.range_message))
            return field;
    }
    return nullptr;
}

void SizeFields::Left(WindowRef window, EditText& field, const SizeRule& rule)
{
    // Text still equal to Taken() is not read again, so passing through such a field brings no
    // refusal.
    if (field.GetText() == field.Taken())
        return;
    const int32_t name = &field == &width_field ? rule.width_name : rule.height_name;
    if (!field.ReadIntegerOrRefuse(window, name, rule.minimum, rule.maximum, rule.range_message))
        field.TakeFocus();
}
