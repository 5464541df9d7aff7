/*
 * Decodes the eight byte strings of an event file's block into a UserInfo; the initialisers follow
 * the member order of the struct, so reordering its QString members would swap texts without a
 * compile error.
 */
#include "viewer/session/userinfo.h"

#include "platform/textcodec.h"

UserInfo userInfoFromEventFile(const graph::UserInfoTexts& block)
{
    const auto text = [&block](graph::UserInfoField field) { return textcodec::fromCp1252(block[field]); };
    return UserInfo{text(graph::infoClient),     text(graph::infoOperation), text(graph::infoLocation),
                    text(graph::infoOperator),   text(graph::infoNotes),     text(graph::infoCompany),
                    text(graph::infoSupplement), text(graph::infoFree)};
}
