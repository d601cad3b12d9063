/*
 * Loads a compressed skin from the executable's own resources, routes skin-data messages to every
 * open form, and builds one shared set of localized menu captions and button hints. The three
 * functions share no state with each other. ProgramResourceStrings keeps its object in a
 * function-local static.
 */
#include "skin/win/SkinResource.h"

#include "framework/win/Application.h"
#include "framework/win/Forms.h"
#include "skin/core/SkCompressedStoredSkin.h"
#include "skin/core/SkinData.h"

bool LoadProgramSkin(TskCompressedStoredSkin& stored)
{
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(module, L"VORPENSKIN", MAKEINTRESOURCEW(10));   // RT_RCDATA
    if (!resource)
        return false;
    HGLOBAL loaded = LoadResource(module, resource);
    // LockResource is only called when LoadResource succeeded; a null handle or a null lock both
    // report failure.
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return false;
    stored.SetCompressedData({static_cast<const char*>(bytes), SizeofResource(module, resource)});
    return true;
}

void InstallSkinMessageBroadcast()
{
    // The sender pointer travels as wParam. Its owning form, if it is a TForm, is messaged first,
    // and then every other screen form, so the owner never receives the message twice.
    TskSkinData::MessageSink() = [](TskSkinData* sender, unsigned message) {
        const auto wParam = reinterpret_cast<WPARAM>(sender);
        auto* owner = dynamic_cast<TForm*>(sender->Owner());
        if (owner)
            SendMessageW(owner->Handle(), message, wParam, 1000);
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (TForm* form = Screen->Forms(i); form != owner)
                SendMessageW(form->Handle(), message, wParam, 1000);
    };
}

TskResourceStrData* ProgramResourceStrings()
{
    // Created on the first call with Application as owner, then returned unchanged by every later
    // call.
    static TskResourceStrData* strings = nullptr;
    if (strings)
        return strings;
    strings = new TskResourceStrData(Application);
    strings->CharSet = GB2312_CHARSET;
    const std::pair<const char*, const char*> texts[] = {
        {"MI_MINCAPTION", "最小化(&N)"},    {"MI_MAXCAPTION", "最大化(&X)"},    {"MI_CLOSECAPTION", "关闭(&C)"},
        {"MI_RESTORECAPTION", "还原(&R)"},  {"MI_MINTOTRAYCAPTION", "最小化到托盘(&T)"}, {"MI_ROLLUPCAPTION", "卷起(&L)"},
        {"MINBUTTON_HINT", "最小化"},       {"MAXBUTTON_HINT", "最大化"},       {"CLOSEBUTTON_HINT", "关闭"},
        {"TRAYBUTTON_HINT", "最小化到托盘"}, {"ROLLUPBUTTON_HINT", "卷起"},      {"MENUBUTTON_HINT", "系统菜单"},
        {"RESTORE_HINT", "还原"},
    };
    TStringList& lines = strings->ResStrings;
    for (const auto& [name, text] : texts) {
        // Matching on "name=" rather than the bare name keeps "RESTORE_HINT" from matching a line
        // such as "RESTORE_HINT2=…". A matching line is overwritten in place, otherwise the pair
        // is appended.
        const std::string key = std::string(name) + "=";
        int i = 0;
        while (i < lines.Count() && lines[i].compare(0, key.size(), key) != 0)
            ++i;
        if (i < lines.Count())
            lines[i] = key + text;
        else
            lines.Add(key + text);
    }
    return strings;
}
