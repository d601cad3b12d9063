/*
 * Encodes shortcuts as a key byte plus modifier flags and turns them into menu text. It also gives
 * hot keys to captions that lack one. Menu items form a tree in which each item owns its children,
 * and each TPopupMenu owns a root item. On every Popup, the visible part of the tree is turned
 * into a fresh Win32 popup menu whose command numbers index the leaf items. IsShortCut searches
 * the same tree for an enabled leaf with a matching shortcut and clicks it.
 */
#include "framework/win/Menus.h"

#include <algorithm>
#include <cctype>

#include "framework/win/Application.h"
#include "framework/win/ImgList.h"
#include "framework/win/WinUtil.h"

TShortCut ShortCut(WORD key, TShiftState shift) {
    // Only the low byte of the key is kept; the modifiers are flag bits above it.
    TShortCut s = key & 0xFF;
    if (shift.Contains(ssShift)) s |= scShift;
    if (shift.Contains(ssCtrl)) s |= scCtrl;
    if (shift.Contains(ssAlt)) s |= scAlt;
    return s;
}

// Zero gives empty text. Modifiers are written in the order Ctrl, Shift, Alt, so Ctrl+Shift with
// VK_F5 gives "Ctrl+Shift+F5". A key with no name is written as '#' and its decimal code.
std::string ShortCutToText(TShortCut shortCut) {
    if (!shortCut) return "";
    std::string text;
    if (shortCut & scCtrl) text += "Ctrl+";
    if (shortCut & scShift) text += "Shift+";
    if (shortCut & scAlt) text += "Alt+";
    const WORD key = shortCut & 0xFF;
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return text + char(key);
    if (key >= VK_F1 && key <= VK_F12) return text + "F" + std::to_string(key - VK_F1 + 1);
    switch (key) {
    case VK_DELETE: return text + "Del";
    case VK_INSERT: return text + "Ins";
    case VK_RETURN: return text + "Enter";
    case VK_ESCAPE: return text + "Esc";
    case VK_SPACE: return text + "Space";
    default: return text + "#" + std::to_string(key);
    }
}

// The first pass collects the hot keys already taken, upper-cased. A "&&" pair is skipped, and a
// '&' that ends a caption marks nothing. Then each caption without one gets '&' before its first
// letter or digit not yet taken, compared without case. Example: {"&Open", "Options"} gives
// "O&ptions", because 'O' is taken. Separators, and captions with no free character, stay as they
// are.
std::vector<std::string> AutoHotkeyCaptions(const std::vector<std::string>& captions) {
    auto hotkeyOf = [](const std::string& c) -> char {
        for (size_t i = 0; i + 1 < c.size(); ++i)
            if (c[i] == '&') {
                if (c[i + 1] != '&') return static_cast<char>(std::toupper(static_cast<unsigned char>(c[i + 1])));
                ++i;
            }
        return 0;
    };
    auto usable = [](char ch) { return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); };
    std::string used;
    for (const std::string& c : captions)
        if (char k = hotkeyOf(c)) used += k;
    std::vector<std::string> result = captions;
    for (std::string& c : result) {
        if (c == "-" || hotkeyOf(c)) continue;   // "&&" is a plain '&', no hot key
        for (size_t i = 0; i < c.size(); ++i) {
            const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c[i])));
            if (usable(c[i]) && used.find(up) == std::string::npos) {
                used += up;
                c.insert(i, 1, '&');
                break;
            }
        }
    }
    return result;
}

//--- TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

// Sub-items go with their parent item, as in a menu tree.
TMenuItem::~TMenuItem() {
    while (!FItems.empty()) delete FItems.back();
    // Each child's destructor removes it from FItems, so the loop above ends once every child is
    // gone. The item then leaves its own parent.
    if (FParent) FParent->Remove(this);
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

// The parent takes ownership: its destructor deletes the item. index may equal Count() to append.
// A null item is ignored.
void TMenuItem::Insert(int index, TMenuItem* item) {
    if (!item) return;
    if (item->FParent) throw EInvalidOperation("Menu item '" + item->Name() + "' is already in a menu");
    if (index < 0 || index > Count()) throw EInvalidOperation("Menu index out of range (" + std::to_string(index) + ")");
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
}

// Only detaches the item, without deleting it. An item that is not a child is ignored.
void TMenuItem::Remove(TMenuItem* item) {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it == FItems.end()) return;
    FItems.erase(it);
    item->FParent = nullptr;
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

// Searches direct children only and returns the first match. Ampersands are stripped from both
// sides and case is ignored, so "&File" matches "file".
TMenuItem* TMenuItem::Find(const std::string& caption) const {
    auto plain = [](std::string s) {
        s.erase(std::remove(s.begin(), s.end(), '&'), s.end());
        return s;
    };
    for (TMenuItem* item : FItems)
        if (SameText(plain(item->FCaption), plain(caption))) return item;
    return nullptr;
}

// The root item of a TPopupMenu gets FMenu from the menu's constructor.
TPopupMenu* TMenuItem::Menu() const {
    const TMenuItem* root = this;
    while (root->FParent) root = root->FParent;
    return root->FMenu;
}

std::string TMenuItem::ShownCaption() const {
    const TPopupMenu* menu = Menu();
    // The hot keys are worked out among the visible siblings plus this item, in order. This is the
    // set BuildMenu shows, so the letter here matches the letter on screen. self indexes this item
    // within that filtered list.
    if (!FParent || !menu || menu->AutoHotkeys() != maAutomatic) return FCaption;
    std::vector<std::string> captions;
    size_t self = 0;
    for (const TMenuItem* sibling : FParent->FItems) {
        if (sibling == this) self = captions.size();
        if (sibling->FVisible || sibling == this) captions.push_back(sibling->FCaption);
    }
    return AutoHotkeyCaptions(captions)[self];
}

void TMenuItem::SetChecked(bool value) {
    if (value == FChecked) return;
    FChecked = value;
    // The other radio items of the same group under the same parent are cleared directly, without
    // going through SetChecked.
    if (value && FRadioItem && FParent)
        for (TMenuItem* sibling : FParent->FItems)
            if (sibling != this && sibling->FRadioItem && sibling->FGroupIndex == FGroupIndex) sibling->FChecked = false;
}

void TMenuItem::Click() {
    if (!FEnabled) return;
    // AutoCheck toggles before the action or OnClick runs, so the handler sees the new state.
    if (FAutoCheck) SetChecked(!FChecked);
    ActionClick(ActionLink(), OnClick, this);
}

void TMenuItem::SetAction(TAction* value) {
    // The link is made on the first non-null action. Clearing an action that was never set does
    // nothing.
    if (!FActionLink) {
        if (!value) return;
        FActionLink = std::make_unique<TActionLink>([this](const TAction& a, TActionProperties p) { ActionChange(a, p); });
    }
    FActionLink->SetAction(value);
}

void TMenuItem::ActionChange(const TAction& Action, TActionProperties Changed) {
    if (Changed.Contains(apCaption)) FCaption = Action.Caption();
    if (Changed.Contains(apEnabled)) FEnabled = Action.Enabled();
    // Checked goes through SetChecked, so radio grouping still applies when an action changes it.
    if (Changed.Contains(apChecked)) SetChecked(Action.Checked());
    if (Changed.Contains(apVisible)) FVisible = Action.Visible();
    if (Changed.Contains(apHint)) FHint = Action.Hint();
    if (Changed.Contains(apImageIndex)) FImageIndex = Action.ImageIndex();
    if (Changed.Contains(apShortCut)) FShortCut = Action.ShortCut();
}

//--- TPopupMenu

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) { FItems->FMenu = this; }

// Deleting the root deletes the whole item tree.
TPopupMenu::~TPopupMenu() { delete FItems; }

void TPopupMenu::SetPopupComponent(TComponent* value) {
    if (value == FPopupComponent) return;
    if (FPopupComponent) FPopupComponent->RemoveFreeNotification(this);
    FPopupComponent = value;
    // The free notification lets Notification clear the pointer when that component is destroyed.
    if (value) value->FreeNotification(this);
}

void TPopupMenu::SetImages(TImageList* value) {
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = value;
    if (value) value->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
    if (Operation == TOperation::opRemove && AComponent == FImages) FImages = nullptr;
}

// Invisible items are skipped. The text after the tab is the shortcut column. An item with
// children becomes a submenu and gets no command number. Each leaf gets its position in ids plus
// one, so the third leaf is number 3 and maps to ids[2], and 0 stays "nothing chosen".
HMENU TPopupMenu::BuildMenu(TMenuItem* parent, std::vector<TMenuItem*>& ids) {
    HMENU menu = CreatePopupMenu();
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        if (!item->Visible()) continue;
        if (item->IsLine()) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        std::string text = item->ShownCaption();
        if (item->ShortCut()) text += "\t" + ShortCutToText(item->ShortCut());
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING | MIIM_STATE | MIIM_FTYPE | MIIM_ID;
        std::wstring w = Wide(text);
        info.dwTypeData = w.data();
        info.fType = item->RadioItem() ? MFT_RADIOCHECK : 0;
        info.fState = (item->Checked() ? MFS_CHECKED : 0) | (item->Enabled() ? 0 : MFS_GRAYED) |
                      (item->Default() ? MFS_DEFAULT : 0);
        if (item->Count() > 0) {
            info.fMask |= MIIM_SUBMENU;
            info.hSubMenu = BuildMenu(item, ids);
        } else {
            ids.push_back(item);
            info.wID = static_cast<UINT>(ids.size());
        }
        InsertMenuItemW(menu, GetMenuItemCount(menu), TRUE, &info);
    }
    return menu;
}

// Refreshes each action link in the tree, so captions and states are current before the menu is
// built.
void UpdateItemActions(TMenuItem* parent) {
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        if (TActionLink* link = item->ActionLink()) link->Update();
        UpdateItemActions(item);
    }
}

// The menu's own loop dispatches messages (timers, deferred deletes): an item freed
// meanwhile is not clicked. The active window owns the menu and keeps the activation (the
// hidden application window owns it when none is shown, as for the tray icon's); the owner
// is made the foreground window so that a click elsewhere closes the menu.
void TPopupMenu::Popup(int X, int Y) {
    // OnPopup runs before the build, so a handler can still add, hide or change items.
    if (TNotifyEvent h = OnPopup) h(this);
    UpdateItemActions(FItems);
    std::vector<TMenuItem*> ids;
    HMENU menu = BuildMenu(FItems, ids);
    TFreeWatch watch;
    for (TMenuItem* item : ids) watch.Watch(item);
    const HWND active = GetActiveWindow();
    const HWND owner = Application->OwnerFor(active);
    SetForegroundWindow(owner);
    // TPM_RETURNCMD makes the call return the chosen number instead of sending WM_COMMAND.
    // DestroyMenu then also destroys the submenus.
    const UINT cmd = TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN, X, Y, owner, nullptr);
    DestroyMenu(menu);
    PostMessageW(owner, WM_NULL, 0, 0);
    ActivateAgain(active);
    // The number is checked against the leaf list and the item is checked against deletion during
    // the menu loop. Only after that is the item clicked.
    if (cmd > 0 && cmd <= ids.size() && !watch.Gone(ids[cmd - 1])) ids[cmd - 1]->Click();
}

bool TPopupMenu::IsShortCut(TShortCut shortCut) {
    // A zero shortcut never matches. The search is depth-first and returns the first visible,
    // enabled leaf. A hidden or disabled item hides its whole subtree, and an item with children
    // is never matched itself.
    if (!shortCut) return false;
    auto find = [shortCut](auto& self, TMenuItem* parent) -> TMenuItem* {
        for (int i = 0; i < parent->Count(); ++i) {
            TMenuItem* item = parent->Items(i);
            if (!item->Visible() || !item->Enabled()) continue;
            if (item->Count() == 0 && item->ShortCut() == shortCut) return item;
            if (TMenuItem* found = self(self, item)) return found;
        }
        return nullptr;
    };
    TMenuItem* item = find(find, FItems);
    if (!item) return false;
    item->Click();
    return true;
}
