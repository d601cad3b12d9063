/*
 * Skins a VCL-style form by hooking its window procedure and create-params filter and drawing
 * either a skin picture's frame or a plain default frame in the non-client area. A form without a
 * non-client area ("face") is drawn from the picture in the client area instead. Rebuild turns the
 * current skin data into a list of active objects held by FRouter, and Hook routes each window
 * message to sizing, painting, hit-testing, activation and menu handling before passing it on
 * through Old. Three timers and the Hook run under a TObjectsInUse guard, so RetireObjects parks
 * objects in FRetiredObjects instead of dropping them while that count is above zero. FindSkinForm
 * lets other components find the skin form of their own form.
 */
#include "skin/win/SkinForm.h"

#include <algorithm>
#include <tuple>

#include "framework/win/Application.h"
#include "skin/core/SkFormLayout.h"
#include "skin/win/SkSystem.h"
#include "skin/win/SkinCtrls.h"
#include "skin/win/SkinHint.h"
#include "skin/win/SkinMenus.h"
#include "skin/win/skTrayIcon.h"

namespace {

constexpr UINT_PTR kFadeTimer = 1;

// The low and high words are cast to short first, so negative screen coordinates on a monitor left
// of or above the primary one keep their sign.
TPoint LParamPoint(LPARAM l) { return {static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))}; }

// Returns an empty link when no skin form is found or it has no skin menu. The menus' own skin
// data is preferred over the form's, and the callback gives the keyboard back to the form.
TskMenuFormLink FindFormSkinMenu(TComponent* component)
{
    TskSkinForm* f = FindSkinForm(component);
    if (!f || !f->SkinMenu())
        return {};
    return {f->SkinMenu(), f->MenusSkinData() ? f->MenusSkinData() : f->SkinData(), [f] { f->TakeKeyboard(); }};
}

}  // namespace

// Walks up the owner chain and stops at the first TForm, searching only that form's direct
// components. It never climbs past a form, so a form without a TskSkinForm among its components
// gives null even if an outer owner has one.
TskSkinForm* FindSkinForm(TComponent* component)
{
    for (TComponent* c = component; c; c = c->Owner()) {
        if (auto* f = dynamic_cast<TskSkinForm*>(c))
            return f;
        if (dynamic_cast<TForm*>(c)) {
            for (int i = 0; i < c->ComponentCount(); ++i)
                if (auto* f = dynamic_cast<TskSkinForm*>(c->Components(i)))
                    return f;
            return nullptr;
        }
    }
    return nullptr;
}

// Construction

TskSkinForm::TskSkinForm(TComponent* AOwner) : TComponent(AOwner), FForm(dynamic_cast<TForm*>(AOwner))
{
    for (TFont* f : {&FDefCaptionFont, &FDefInActiveCaptionFont}) {
        f->SetName("Arial");
        f->SetHeight(14);
        f->SetStyle(TFontStyles{fsBold});
    }
    FDefCaptionFont.SetColor(clBtnText);
    FDefInActiveCaptionFont.SetColor(clBtnShadow);
    // The plain frame draws its caption in these fonts: a change shows at once.
    for (TFont* f : {&FDefCaptionFont, &FDefInActiveCaptionFont})
        f->OnChange = [this](TObject*) {
            if (!FSkinActive && !Loading())
                SendNCPaint();
        };
    // Each timer starts disabled and gets its interval (20, 50 and 25 ms), and its tick runs under
    // the same TObjectsInUse guard that Hook takes.
    FMorphTimer = new TTimer(this);
    FMouseTimer = new TTimer(this);
    FAnimateTimer = new TTimer(this);
    using TTick = void (TskSkinForm::*)(TObject*);
    for (auto [t, interval, tick] : {std::tuple{FMorphTimer, 20u, TTick{&TskSkinForm::MorphTick}},
                                     {FMouseTimer, 50u, TTick{&TskSkinForm::MouseTick}},
                                     {FAnimateTimer, 25u, TTick{&TskSkinForm::AnimateTick}}}) {
        t->SetEnabled(false);
        t->SetInterval(interval);
        t->OnTimer = [this, f = tick](TObject* s) {
            TObjectsInUse use(*this);
            (this->*f)(s);
        };
    }
    // Any hover change hides the hint first. A null object means the mouse left every object, so
    // nothing new is shown; a hint is only queued for an active form with a non-empty object hint.
    FRouter.OnHoverChanged = [this](TskActiveSkinObject* o) {
        if (FSkinHint)
            FSkinHint->HideHint();
        if (o && IsFormActive() && ShowObjectHint && FSkinHint && !o->Hint.empty())
            FSkinHint->ShowHintDelayed(o->Hint);
    };
    // The object argument is ignored: capture always goes to the form's window. It is released
    // only while the form still holds it, so a capture taken by another window is not dropped.
    FRouter.OnCapture = [this](TskActiveSkinObject*, bool set) {
        if (!FForm || !FForm->HandleAllocated())
            return;
        if (set)
            SetCapture(FForm->Handle());
        else if (GetCapture() == FForm->Handle())
            ReleaseCapture();
    };
    // Registered before the owner check, so menu lookup works even when the owner is not a form.
    SetFindSkinMenu(&FindFormSkinMenu);
    // Without an owning TForm there is no popup, skin menu or window hook; the component only
    // holds its properties.
    if (!FForm)
        return;
    // The form's own border icons are cleared: the caption buttons are drawn from FBorderIcons
    // instead.
    FForm->SetBorderIcons({});
    FSystemMenuPopup = new TPopupMenu(this);
    FSkinPopupMenu = new TskSkinPopupMenu(this);
    FSkinPopupMenu->SetSkinForm(FForm);
    // A name starting with a null character makes a separator. Otherwise the caption is the skin's
    // resource text for the key, or the builtin text when the skin has none.
    auto trayItem = [this](const char* name, const char* key, const char* builtin, std::function<void()> action) {
        auto* item = new TMenuItem(nullptr);
        item->SetName(name);
        item->SetCaption(name[0] ? ResourceText(key, builtin) : "-");
        if (action)
            item->OnClick = [action](TObject*) { action(); };
        FSkinPopupMenu->Items()->Add(item);
    };
    trayItem("TRAY_DSF_RESTORE", "MI_RESTORECAPTION", "&Restore", [this] { RestoreFromTray(); });
    trayItem("", "", "-", nullptr);
    trayItem("TRAY_DSF_CLOSE", "MI_CLOSECAPTION", "&Close", [this] { CloseForm(); });
    FSkinMenu = new TskSkinMenu(FForm);
    FSkinMenu->FreeNotification(this);
    // The frame is ours: no system caption, a sizing border for the system's size loop.
    FOldParamsFilter = FForm->CreateParamsFilter;
    // The previous filter runs first, so filters set up earlier still apply. Borderless forms and
    // faces keep the styles it produced.
    FForm->CreateParamsFilter = [this, previous = FOldParamsFilter](TCreateParams& p) {
        if (previous)
            previous(p);
        if (!SupportNCArea || FForm->BorderStyle() == bsNone)
            return;
        p.Style &= 0xFF3FFFFFu;
        if (Sizeable)
            p.Style |= WS_THICKFRAME;
    };
    // The previous procedure is kept for Old and for the destructor, which puts both it and the
    // params filter back.
    FOldWindowProc = FForm->WindowProc;
    FForm->WindowProc = [this](TMessage& m) {
        TObjectsInUse use(*this);
        Hook(m);
    };
    FHooked = true;
    // A window that already exists is recreated so that the new create params take effect.
    if (FForm->HandleAllocated())
        FForm->RecreateWnd();
}

// Order matters: the window is unhooked before the objects and skin menu go, so no message reaches
// a half-destroyed form. FSkinMenu is null here if Notification already saw it removed.
TskSkinForm::~TskSkinForm()
{
    if (FKeyFilter)
        Application->RemoveMessageFilter(std::exchange(FKeyFilter, 0));
    if (FForm && FHooked) {
        FForm->WindowProc = FOldWindowProc;
        FForm->CreateParamsFilter = FOldParamsFilter;
        FHooked = false;
    }
    if (FTrayIcon) {
        FTrayIcon->RemoveFreeNotification(this);
        ReleaseTrayIcon();
    }
    FRouter.Objects.clear();
    FRetiredObjects.clear();
    delete FSkinMenu;
    if (FIcon)
        DestroyIcon(FIcon);
}

// Only removals matter. Losing the skin data also turns the skin off and retires its objects, so
// nothing draws from freed data.
void TskSkinForm::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != TOperation::opRemove)
        return;
    if (AComponent == FSkinData) {
        FSkinData = nullptr;
        FSkinActive = false;
        RetireObjects();
    }
    if (AComponent == FMenusSkinData) FMenusSkinData = nullptr;
    if (AComponent == FSkinHint) FSkinHint = nullptr;
    if (AComponent == FTrayIcon) FTrayIcon = nullptr;
    if (AComponent == FSystemMenu) FSystemMenu = nullptr;
    if (AComponent == FSkinMenu) FSkinMenu = nullptr;
    // An object's menu item that goes is no longer opened (nor watched by a replaced object).
    for (auto* list : {&FRouter.Objects, &FRetiredObjects})
        for (auto& o : *list)
            if (TSkMenuItemLink* link = o->MenuItemLink(); link && link->Get() && AComponent == link->Get())
                link->Forget();
    // Controls this component keeps track of are forgotten on any removal, whatever matched above.
    ForgetControl(AComponent);
}

// Properties

void TskSkinForm::SetShowIcon(bool value)
{
    FShowIcon = value;
    if (!Loading())
        SendNCPaint();
}

// Each component setter moves the free notification from the old value to the new one, so
// Notification can null the field when that component is freed.
void TskSkinForm::SetSkinHint(TskSkinHint* value)
{
    if (FSkinHint) FSkinHint->RemoveFreeNotification(this);
    FSkinHint = value;
    if (value) value->FreeNotification(this);
}

bool TskSkinForm::UseSkinFontInMenu() const { return FSkinMenu && FSkinMenu->UseSkinFont; }
void TskSkinForm::SetUseSkinFontInMenu(bool value) { if (FSkinMenu) FSkinMenu->UseSkinFont = value; }
// Without a skin menu, the height reads as 20 and the font as the caption font. The height setter
// ignores zero and negative values.
int TskSkinForm::DefMenuItemHeight() const { return FSkinMenu ? FSkinMenu->DefaultItemHeight : 20; }
void TskSkinForm::SetDefMenuItemHeight(int value)
{
    if (FSkinMenu && value > 0)
        FSkinMenu->DefaultItemHeight = value;
}
TFont& TskSkinForm::DefMenuItemFont() { return FSkinMenu ? FSkinMenu->DefaultItemFont : FDefCaptionFont; }
void TskSkinForm::SetMenusAlphaBlend(bool value) { if (FSkinMenu) FSkinMenu->AlphaBlend = value; }
void TskSkinForm::SetMenusAlphaBlendAnimation(bool value) { if (FSkinMenu) FSkinMenu->AlphaBlendAnimation = value; }
void TskSkinForm::SetMenusAlphaBlendValue(BYTE value) { if (FSkinMenu) FSkinMenu->AlphaBlendValue = value; }

// The old icon gives back our menu and restore handler before being replaced.
void TskSkinForm::SetTrayIcon(TskTrayIcon* value)
{
    if (FTrayIcon) {
        FTrayIcon->RemoveFreeNotification(this);
        ReleaseTrayIcon();
    }
    FTrayIcon = value;
    if (!value)
        return;
    value->FreeNotification(this);
    // Unless AlwaysShowInTray is set, the icon stays hidden until the form goes to the tray.
    if (!AlwaysShowInTray)
        value->SetIconVisible(false);
    // Our popup and restore handler are only installed on an icon without a menu of its own.
    // ReleaseTrayIcon checks the menu for exactly this reason, since both are set together.
    if (!value->PopupMenu) {
        value->PopupMenu = FSkinPopupMenu;
        value->OnRestore = [this] { RestoreFromTray(); };
    }
}

// The tray icon may outlive this form: it keeps neither our menu nor our restore.
void TskSkinForm::ReleaseTrayIcon()
{
    if (FTrayIcon->PopupMenu != FSkinPopupMenu)
        return;
    FTrayIcon->PopupMenu = nullptr;
    FTrayIcon->OnRestore = nullptr;
}

// Only a change touches the window: writing false to a form that never blended leaves a
// layered style of the form's own (a per-pixel alpha window) in place.
void TskSkinForm::SetAlphaBlend(bool value)
{
    if (value == FAlphaBlend)
        return;
    FAlphaBlend = value;
    // While loading, or without a window, only the field changes; WM_SHOWWINDOW applies layering
    // when the form is shown.
    if (Loading() || !FForm || !FForm->HandleAllocated())
        return;
    HWND h = FForm->Handle();
    LONG_PTR ex = GetWindowLongPtrW(h, GWL_EXSTYLE);
    SetWindowLongPtrW(h, GWL_EXSTYLE, value ? ex | WS_EX_LAYERED : ex & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
    if (value)
        SetWindowAlpha(h, FAlphaBlendValue);
}

// The value is always stored but only reaches the window while blending is on.
void TskSkinForm::SetAlphaBlendValue(BYTE value)
{
    FAlphaBlendValue = value;
    if (FAlphaBlend && !Loading() && FForm && FForm->HandleAllocated())
        SetWindowAlpha(FForm->Handle(), value);
}

void TskSkinForm::SetSystemMenu(TPopupMenu* value)
{
    if (FSystemMenu) FSystemMenu->RemoveFreeNotification(this);
    FSystemMenu = value;
    if (value) value->FreeNotification(this);
}

// The tray popup menu follows the form's skin. Rebuild runs even when the same data is set again.
void TskSkinForm::SetSkinData(TskSkinData* value)
{
    if (FSkinData) FSkinData->RemoveFreeNotification(this);
    FSkinData = value;
    if (value) value->FreeNotification(this);
    if (FSkinPopupMenu)
        FSkinPopupMenu->SetSkinData(value);
    Rebuild();
}

void TskSkinForm::SetMenusSkinData(TskSkinData* value)
{
    if (FMenusSkinData) FMenusSkinData->RemoveFreeNotification(this);
    FMenusSkinData = value;
    if (value) value->FreeNotification(this);
}

void TskSkinForm::SetBorderIcons(TskBorderIcons value)
{
    FBorderIcons = value;
    // With neither a non-client area nor an active skin there is nothing to draw the buttons on,
    // so only the field changes.
    if (!SupportNCArea && !FSkinActive)
        return;
    // The skin's own objects, or the plain frame's buttons, under the new set.
    if (FSkinActive) {
        MakeObjects();
    } else {
        RetireObjects();
        FRouter.Objects = CreateDefaultButtons(*this);
        ApplyIcons();
    }
    if (!FForm || !FForm->HandleAllocated())
        return;
    ComputeGeometry();
    // A frame is repainted through WM_NCPAINT. A face without a non-client area invalidates its
    // client instead, where its buttons are drawn.
    if (FrameShown())
        SendNCPaint();
    else if (!SupportNCArea)
        InvalidateRect(FForm->Handle(), nullptr, TRUE);
}

// State helpers

bool TskSkinForm::HasBorder() const { return FForm && FForm->BorderStyle() != bsNone; }
bool TskSkinForm::FrameShown() const { return SupportNCArea && HasBorder(); }
bool TskSkinForm::ToolWindow() const
{
    return FForm && (FForm->BorderStyle() == bsToolWindow || FForm->BorderStyle() == bsSizeToolWin);
}
bool TskSkinForm::IsMainForm() const { return FForm && Application->MainForm() == FForm; }

// While WM_ACTIVATE or WM_NCACTIVATE is handled the message's own flag holds: the
// system changes the active window only after them.
bool TskSkinForm::IsFormActive() const
{
    if (!FForm || !FForm->HandleAllocated())
        return false;
    // FActivationFlag is -1 outside those messages; 0 or 1 inside them.
    if (FActivationFlag >= 0)
        return FActivationFlag != 0;
    return FForm->Active() && Screen->ActiveForm() == FForm;
}

// Without a window, the bounds come from the form's Left, Top, Width and Height, and without a
// form they are an empty rect. With a window, they are its screen rectangle.
TRect TskSkinForm::FormBounds() const
{
    if (!FForm || !FForm->HandleAllocated())
        return FForm ? Bounds(FForm->Left(), FForm->Top(), FForm->Width(), FForm->Height()) : TRect{};
    RECT r{};
    GetWindowRect(const_cast<TForm*>(FForm)->Handle(), &r);
    return TRect::FromRECT(r);
}

void TskSkinForm::SetFormBounds(const TRect& r) { FForm->SetBounds(r.Left, r.Top, r.Width(), r.Height()); }

// Window-relative cursor: with the cursor at (500,300) and the window's left-top at (400,250),
// this gives (100,50).
TPoint TskSkinForm::CursorInWindow() const
{
    POINT p{};
    GetCursorPos(&p);
    const TRect b = FormBounds();
    return {p.x - b.Left, p.y - b.Top};
}

// An empty resource string counts as missing, so the builtin text is returned.
std::string TskSkinForm::ResourceText(const char* key, const char* builtin) const
{
    if (FSkinData && FSkinData->ResourceStrData()) {
        std::string s = FSkinData->ResourceStrData()->GetResStr(key);
        if (!s.empty())
            return s;
    }
    return builtin;
}

// Picture sizes are only filled in when the skin is active, because FSkinData may be null
// otherwise.
TPoint TskSkinForm::MinimumSize() const
{
    TSkMinSizeInput in;
    in.NCArea = SupportNCArea;
    in.SkinActive = FSkinActive;
    if (FSkinActive) {
        in.PictureWidth = FSkinData->FPicture().Width();
        in.PictureHeight = FSkinData->FPicture().Height();
        in.ClientRectHeight = FSkinData->FormInfo.ClRect.Height();
    }
    in.MinWidth = MinWidth;
    in.MinHeight = MinHeight;
    in.Minimized = FWindowState == 1;
    in.RolledUp = FRolledUp;
    in.CaptionHeight = DefaultCaptionHeight(ToolWindow());
    return ::MinimumSize(in);
}

// A wParam of 1 asks for the whole frame to be repainted, not a region.
void TskSkinForm::SendNCPaint()
{
    if (FForm && FForm->HandleAllocated() && FrameShown())
        SendMessageW(FForm->Handle(), WM_NCPAINT, 1, 0);
}

// The width changes by one pixel and then goes back, which forces a real size change and a
// recomputed frame. Width 300 with minimum 120 goes to 301 and back; a width of 120 goes to 119
// and back.
void TskSkinForm::ResizeNudge()
{
    if (!FForm || !FForm->HandleAllocated())
        return;
    const TRect b = FormBounds();
    const int d = b.Width() <= MinimumSize().X ? -1 : 1;
    SetFormBounds({b.Left, b.Top, b.Right + d, b.Bottom});
    SetFormBounds(b);
}

// Objects

void TskSkinForm::RetireObjects()
{
    // An object going while it holds the mouse gives it back: no release would reach it.
    if (TskActiveSkinObject* held = FRouter.Captured(); held && held->Kind() != TSkObjectKind::Caption && FRouter.OnCapture)
        FRouter.OnCapture(held, false);
    // Hover and capture indices point into the list about to go, so they are cleared first.
    FRouter.ClearIndices();
    // While a timer tick or Hook is running, the objects are moved to FRetiredObjects and kept
    // alive. Otherwise the clear below drops them.
    if (FObjectsInUse > 0)
        for (auto& o : FRouter.Objects) {
            if (auto* b = dynamic_cast<TskSkinButtonObject*>(o.get()))
                b->Siblings = {};   // they are in the list about to go
            FRetiredObjects.push_back(std::move(o));
        }
    FRouter.Objects.clear();
}

// Retire, create, then apply icons and find area controls: icons and controls act on the new list
// only.
void TskSkinForm::MakeObjects()
{
    RetireObjects();
    FRouter.Objects = FSkinActive ? CreateSkinObjects(*this, *FSkinData) : CreateDefaultButtons(*this);
    ApplyIcons();
    FindAreaControls();
}

// Default hints come from the skin's resource texts only with UseDefaultObjectHint and skin data;
// otherwise no hint function is passed.
void TskSkinForm::ApplyIcons()
{
    TSkBorderIconsState s;
    s.Icons = FBorderIcons;
    s.HideCaptionButtons = HideCaptionButtons;
    s.FormCaption = FForm ? FForm->Caption() : std::string();
    std::function<std::string(const char*, const char*)> hints;
    if (UseDefaultObjectHint && FSkinData)
        hints = [this](const char* key, const char* builtin) { return ResourceText(key, builtin); };
    ApplyBorderIcons(FRouter.Objects, s, hints);
    for (auto& o : FRouter.Objects)
        if (auto* b = dynamic_cast<TskSkinStdButtonObject*>(o.get())) {
            // A custom command object is shown only if OnActivateCustomObject sets show. Without a
            // handler it stays hidden.
            if (b->Command == cmDefault) {
                bool show = false;
                if (OnActivateCustomObject)
                    OnActivateCustomObject(b->IDName, show);
                b->Visible = show;
            }
            // The window icon is drawn only on a system-menu button that has a rect in the picture
            // and only while ShowIcon is set.
            b->DrawsIcon = b->Command == cmSysMenu && FShowIcon && b->SkinRectInAPicture;
        } else if (TskCommand* c = CommandOf(*o); c && *c == cmDefault) {
            bool show = false;   // a button-style animated object of its own
            if (OnActivateCustomObject)
                OnActivateCustomObject(o->IDName, show);
            o->Visible = show;
        }
}

void TskSkinForm::RedrawCaptions()
{
    // A face (no non-client area) draws its captions itself; a form without a border shows none.
    if (!FrameShown() && SupportNCArea)
        return;
    bool any = false;
    for (auto& o : FRouter.Objects)
        if (o->Kind() == TSkObjectKind::Caption && o->ShownInRollUpState()) {
            // During activation messages this reads the message's flag rather than the window's
            // current state.
            o->Active = IsFormActive();
            any = true;
            if (o->Morphing && o->CanMorph())
                StartMorphTimer();
        }
    if (FrameShown())
        SendNCPaint();
    else if (any && FForm && FForm->HandleAllocated())
        InvalidateRect(FForm->Handle(), nullptr, TRUE);
}

// Skin changes

void TskSkinForm::SkinChanging()
{
    // Turns the skin off and stops the timers before the skin data changes under them;
    // WMS_SKINCHANGED then runs Rebuild.
    FSkinActive = false;
    FMorphTimer->SetEnabled(false);
    FMouseTimer->SetEnabled(false);
    FAnimateTimer->SetEnabled(false);
    RetireObjects();
}

void TskSkinForm::Rebuild()
{
    FRouter.ClearIndices();
    // The skin counts as active only with data that is not empty and has a non-empty picture.
    FSkinActive = FSkinData && !FSkinData->Empty && !FSkinData->FPicture().Empty();
    if (!FForm)
        return;
    if (!SupportNCArea) {
        // A face rolled up under a skin without a roll-up picture (or without a skin) comes
        // back with its controls and height.
        if (FRolledUp && (!FSkinActive || FSkinData->FRollUpPicture().Empty())) {
            FRolledUp = FRolledUpMaximized = false;
            ShowHiddenControls();
            if (FForm->HandleAllocated() && FRollUpHeight > 0) {
                const TRect b = FormBounds();
                SetFormBounds(Bounds(b.Left, b.Top, b.Width(), FRollUpHeight));
            }
            if (OnChangeRollUpState)
                OnChangeRollUpState(this);
        }
        if (!FSkinActive) {
            RetireObjects();
            RemoveRegion();
        } else {
            if (!FRolledUp && FForm->HandleAllocated() && !Loading()) {
                // The face takes the skin's size: at least the picture's when it stretches.
                const TSkBitmap& pic = FSkinData->FPicture();
                if (SkinStretches(FSkinData->FormInfo)) {
                    // A stretching skin leaves the client size alone when both MinWidth and
                    // MinHeight are set; otherwise the client grows to at least the picture, e.g.
                    // client 150x400 with a 200x300 picture becomes 200x400.
                    if (!(MinWidth > 0 && MinHeight > 0))
                        FForm->SetClientSize(std::max(FForm->ClientWidth(), pic.Width()),
                                             std::max(FForm->ClientHeight(), pic.Height()));
                } else {
                    // A picture that does not stretch fixes the client size, and the face can no
                    // longer be resized.
                    FForm->SetClientSize(pic.Width(), pic.Height());
                    Sizeable = false;
                }
            }
            MakeObjects();
        }
        if (OnChangeSkinData)
            OnChangeSkinData(this);
        if (FSkinActive && FForm->HandleAllocated() && !Loading()) {
            const TRect b = FormBounds();
            FFrameWidth = b.Width();
            FFrameHeight = b.Height();
            UpdateFrame(true);
            RedrawCaptions();
            FMouseTimer->SetEnabled(true);
        }
        return;
    }
    if (FSkinActive)
        MakeObjects();
    else {
        RetireObjects();
        RemoveRegion();
    }
    if (!FForm->HandleAllocated() || Loading())
        return;
    HWND h = FForm->Handle();
    // SWP_FRAMECHANGED sends WM_NCCALCSIZE, so the new frame sizes take effect before the bounds
    // are checked.
    SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (FrameShown()) {
        const TPoint minimum = MinimumSize();
        TRect b = FormBounds();
        // A window smaller than the new minimum in either direction is grown to it. Otherwise
        // ResizeNudge recomputes the frame without changing the size.
        const bool narrow = b.Width() < minimum.X, low = b.Height() < minimum.Y;
        if (narrow && low)
            SetFormBounds(Bounds(b.Left, b.Top, minimum.X, minimum.Y));
        else if (low)
            SetFormBounds(Bounds(b.Left, b.Top, b.Width(), minimum.Y));
        else if (narrow)
            SetFormBounds(Bounds(b.Left, b.Top, minimum.X, b.Height()));
        else
            ResizeNudge();
        b = FormBounds();
        // A rolled-up form keeps its width but takes the minimum height; a minimized one takes the
        // minimum in both directions.
        if (FRolledUp || FWindowState == 1)
            SetFormBounds(Bounds(b.Left, b.Top, FWindowState == 1 ? minimum.X : b.Width(), minimum.Y));
    }
    const TRect b = FormBounds();
    FFrameWidth = b.Width();
    FFrameHeight = b.Height();
    if (FSkinActive)
        UpdateFrame(true);
    else
        ComputeGeometry();
    InvalidateRect(h, nullptr, TRUE);
    RedrawCaptions();
    FMouseTimer->SetEnabled(true);
    if (OnChangeSkinData)
        OnChangeSkinData(this);
    // The configured client size is applied last, once the new frame sizes are known, and only for
    // the sides that are set.
    if (ClientWidth > 0 || ClientHeight > 0)
        FForm->SetClientSize(ClientWidth > 0 ? ClientWidth : FForm->ClientWidth(),
                             ClientHeight > 0 ? ClientHeight : FForm->ClientHeight());
}

// The hook

void TskSkinForm::Old(TMessage& m)
{
    // Both run: the previous window procedure, then the form's default handling.
    FOldWindowProc(m);
    FForm->CallDefault(m);
}

void TskSkinForm::MenuPreCheck(const TMessage& m)
{
    // Moves, sizes, activation, focus loss and mouse presses close the hint and any open skin
    // menu; all other messages return at once.
    switch (m.Msg) {
    case WM_MOVE: case WM_SIZE: case WM_ACTIVATE: case WM_KILLFOCUS: case WM_CANCELMODE: case WM_MOUSEACTIVATE:
    case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN: case WM_NCMBUTTONDOWN: case WM_LBUTTONDOWN: case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: case WM_PARENTNOTIFY:
        break;
    default:
        return;
    }
    if (ShowObjectHint && FSkinHint)
        FSkinHint->HideHint();
    if (FSkinMenu && FSkinMenu->ChainOpen)
        FSkinMenu->CloseMenu();
    else if (FMenuOpen)
        MenuClosed();
}

void TskSkinForm::HandleNCCalcSize(TMessage& m)
{
    // With wParam set, the first rectangle of NCCALCSIZE_PARAMS is used; otherwise lParam is a
    // plain RECT. Either way it becomes the client area.
    RECT* r = m.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(m.LParam)->rgrc[0] : reinterpret_cast<RECT*>(m.LParam);
    if (FSkinActive && !IsNullRect(FSkinData->FormInfo.ClRect)) {
        const TskSkinFormInfo& fi = FSkinData->FormInfo;
        const TSkBitmap& pic = FSkinData->FPicture();
        FFrameWidth = r->right - r->left;
        FFrameHeight = r->bottom - r->top;
        ComputeGeometry();
        // Insets come from where the client rect sits in the picture: a 200-pixel-wide picture
        // with ClRect from 8 to 192 takes 8 pixels off each side.
        r->left += fi.ClRect.Left;
        r->top += fi.ClRect.Top;
        r->right -= pic.Width() - fi.ClRect.Right;
        r->bottom -= pic.Height() - fi.ClRect.Bottom;
    } else {
        // The default frame has a 3-pixel border on every side plus the caption height on top.
        r->left += 3;
        r->right -= 3;
        r->bottom -= 3;
        r->top += DefaultCaptionHeight(ToolWindow()) + 3;
    }
    // A window smaller than its frame gets an empty client rect, never an inverted one.
    r->right = std::max(r->right, r->left);
    r->bottom = std::max(r->bottom, r->top);
    m.Result = 0;
    m.Handled = true;
}

void TskSkinForm::HandleMinMax(TMessage& m)
{
    // The default handling fills the structure first; the minimum is then replaced by MinimumSize
    // and the maximum by the monitor area's size.
    Old(m);
    auto* info = reinterpret_cast<MINMAXINFO*>(m.LParam);
    const TPoint minimum = MinimumSize();
    info->ptMinTrackSize = {minimum.X, minimum.Y};
    const TRect area = GetMonitorAreaRect(FForm->Handle(), !MaximizeOnFullScreen);
    info->ptMaxTrackSize = {area.Width(), area.Height()};
    m.Result = 0;
}

void TskSkinForm::HandleSize(TMessage& m)
{
    HWND h = FForm->HandleAllocated() ? FForm->Handle() : nullptr;
    // During a full-window drag, WM_SIZING has already updated the frame, so only the logo area is
    // repainted.
    if (FInSizeMove && FFullDragWindows) {
        Old(m);
        if (FrameShown() && !LogoBitMap.Empty())
            InvalidateRect(h, nullptr, TRUE);
        return;
    }
    Old(m);
    const TRect b = FormBounds();
    FFrameWidth = b.Width();
    FFrameHeight = b.Height();
    if (FrameShown() && FSkinActive) {
        const TPoint minimum = MinimumSize();
        // The skinned frame is only rebuilt at or above the minimum size; a smaller window keeps
        // its old frame.
        if (b.Width() >= minimum.X && b.Height() >= minimum.Y)
            UpdateFrame(true);
    } else if (FrameShown()) {
        ComputeGeometry();
        SendNCPaint();
    } else if (!SupportNCArea && FSkinActive && !FRolledUp) {
        const TSkBitmap& pic = FSkinData->FPicture();
        // A face is redrawn only when its skin stretches or the window matches the picture
        // exactly.
        if (SkinStretches(FSkinData->FormInfo) || (b.Width() == pic.Width() && b.Height() == pic.Height()))
            UpdateFrame(true);
    }
    // A translucent frame on a layered system is repainted whole, frame and client, after each
    // size change.
    if (FAlphaBlend && FAlphaBlendValue < 255 && IsLayeredAlphaSystem() && FrameShown()) {
        SendNCPaint();
        InvalidateRect(h, nullptr, TRUE);
    }
    if (FrameShown() && !LogoBitMap.Empty())
        InvalidateRect(h, nullptr, TRUE);
}

void TskSkinForm::Hook(TMessage& m)
{
    // Hints and open skin menus are closed before the message is handled, whatever it is.
    MenuPreCheck(m);
    // Taken once before the switch, so every case sees the frame state from before its own
    // handling.
    const bool frame = FrameShown();
    HWND h = FForm->HandleAllocated() ? FForm->Handle() : nullptr;
    switch (m.Msg) {
    // Timers stop and the region goes before the window does, so no tick or paint reaches a dead
    // handle.
    case WM_DESTROY:
        FMorphTimer->SetEnabled(false);
        FMouseTimer->SetEnabled(false);
        FAnimateTimer->SetEnabled(false);
        RemoveRegion();
        FHasRegion = false;
        Old(m);
        return;
    case WM_SIZE:
        HandleSize(m);
        return;
    case WM_ACTIVATE: {
        FDragActive = false;
        const bool active = LOWORD(m.WParam) != WA_INACTIVE;
        // The flag holds the message's state while the default handling and the caption redraw
        // run. The outer value is put back afterwards, so a nested activation message does not
        // leave the flag stuck.
        const int outer = std::exchange(FActivationFlag, active ? 1 : 0);
        Old(m);
        if (frame) {
            FRouter.ResetHoverState();
            // A point outside the window clears any hover left over from before the activation
            // change.
            FRouter.UpdateHover({-1, -1}, false);
        }
        RedrawCaptions();
        FActivationFlag = outer;
        if (active ? static_cast<bool>(OnActivate) : static_cast<bool>(OnDeActivate))
            (active ? OnActivate : OnDeActivate)(this);
        return;
    }
    case WM_SETTEXT:
        Old(m);
        if (frame) {
            for (auto& o : FRouter.Objects)
                if (auto* c = dynamic_cast<TskSkinCaptionObject*>(o.get()); c && c->DefaultCaption)
                    c->Text = FForm->Caption();
            ApplyIcons();
            SendNCPaint();
        }
        return;
    case WM_SETICON:
        Old(m);
        // The window icon is drawn from the form's new icon from now on.
        if (FIcon)
            DestroyIcon(std::exchange(FIcon, nullptr));
        if (FShowIcon)
            SendNCPaint();
        return;
    case WM_ERASEBKGND:
        // A form whose frame is hidden but has a non-client area falls through to default erasing.
        // Others paint their own background and return 1 so the system does not erase it.
        if (!frame && SupportNCArea)
            break;
        PaintClientBackground(reinterpret_cast<HDC>(m.WParam));
        m.Result = 1;
        m.Handled = true;
        return;
    case WM_SHOWWINDOW:
        // On hiding, a blended window drops its layered style and the message goes on to default
        // handling.
        if (!m.WParam) {
            if (IsLayeredAlphaSystem() && FAlphaBlend)
                SetWindowLongPtrW(h, GWL_EXSTYLE,
                                  GetWindowLongPtrW(h, GWL_EXSTYLE) & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
            break;
        }
        // On showing, the window starts fully transparent, and a 1 ms timer drives FadeIn through
        // WM_TIMER.
        if (IsLayeredAlphaSystem() && (FAlphaBlend || AlphaBlendAnimation)) {
            SetWindowLongPtrW(h, GWL_EXSTYLE, GetWindowLongPtrW(h, GWL_EXSTYLE) | WS_EX_LAYERED);
            SetWindowAlpha(h, 0);
            SetTimer(h, kFadeTimer, 1, nullptr);
        }
        Old(m);
        if (frame)
            ResizeNudge();
        else if (!SupportNCArea)
            PlaceAreaControls();
        return;
    case WM_GETMINMAXINFO:
        if (!frame)
            break;
        HandleMinMax(m);
        return;
    case WM_NCCALCSIZE:
        if (!frame)
            break;
        HandleNCCalcSize(m);
        return;
    case WM_NCHITTEST: {
        if (!SupportNCArea && FSkinActive && h) {
            // Converted to client coordinates, since a face hit-tests against its picture in the
            // client area.
            POINT c{static_cast<short>(LOWORD(m.LParam)), static_cast<short>(HIWORD(m.LParam))};
            ScreenToClient(h, &c);
            // The mouse timer is started on the first hit test, with an immediate hover update so
            // the hovered object does not wait for a tick.
            if (!FMouseTimer->Enabled()) {
                FRouter.UpdateHover({c.x, c.y}, true);
                FMouseTimer->SetEnabled(true);
            }
            TSkHitInput in;
            ComputeGeometry();
            in.Geometry = &FGeometry;
            in.BorderWidth = FSkinData->FormInfo.BorderWidth;
            in.RolledUp = FRolledUp;
            in.Maximized = FWindowState == 2;
            in.Sizeable = Sizeable;
            in.ObjectHovered = FRouter.HoverIndex != -1;
            in.HasMask = !FSkinData->FMask().Empty();
            in.MaskSolid = [this](TPoint q) { return MaskSolid(q); };
            m.Result = HitTestFace(in, true, {c.x, c.y});
            m.Handled = true;
            return;
        }
        if (!frame)
            break;
        const TRect b = FormBounds();
        const TPoint p = LParamPoint(m.LParam);
        const TPoint w{p.X - b.Left, p.Y - b.Top};
        // A framed window hit-tests in window coordinates. Only object hits update hover, and only
        // on an active form that has objects.
        const int code = HitTest(w);
        if (code == kHtObject) {
            if (IsFormActive() && !FRouter.Objects.empty())
                FRouter.UpdateHover(w, true);
            FMouseTimer->SetEnabled(true);
        }
        m.Result = code;
        m.Handled = true;
        return;
    }
    case WM_NCPAINT:
        if (!frame)
            break;
        if (h) {
            HDC dc = GetWindowDC(h);
            FSkinActive ? PaintSkinnedFrame(dc) : PaintDefaultFrame(dc);
            ReleaseDC(h, dc);
        }
        m.Result = 0;
        m.Handled = true;
        return;
    // The message stops here with a result of 1, so the default procedure never draws its own
    // caption over the skinned one.
    case WM_NCACTIVATE: {
        if (!frame)
            break;
        const int outer = std::exchange(FActivationFlag, m.WParam != 0 ? 1 : 0);
        m.Result = 1;
        m.Handled = true;
        RedrawCaptions();
        FActivationFlag = outer;
        return;
    }
    case WM_SYNCPAINT:
        // A rolled-up frame only needs its non-client area repainted.
        if (frame && FRolledUp) {
            SendNCPaint();
            m.Result = 0;
            m.Handled = true;
            return;
        }
        break;
    case WM_SYSCOMMAND:
        // Alt-key menu activation is swallowed; it only closes an open skin menu chain.
        if ((m.WParam & 0xFFF0) == SC_KEYMENU) {
            if (FSkinMenu && FSkinMenu->ChainOpen)
                FSkinMenu->CloseMenu();
            m.Result = 0;
            m.Handled = true;
            return;
        }
        // The window is not maximized for the system: its own loop would move it.
        if (!SizeMoveAllowed(static_cast<unsigned>(m.WParam & 0xFFF0), FWindowState == 2)) {
            m.Result = 0;
            m.Handled = true;
            return;
        }
        break;
    case WM_TIMER:
        // Only the fade timer is taken here; other timer IDs go on to the form.
        if (m.WParam == kFadeTimer) {
            FadeIn();
            m.Handled = true;
            return;
        }
        break;
    case WM_SIZING:
        if (FInSizeMove && FFullDragWindows) {
            const TRect before = FormBounds();
            Old(m);
            const RECT* r = reinterpret_cast<RECT*>(m.LParam);
            FFrameWidth = r->right - r->left;
            FFrameHeight = r->bottom - r->top;
            // The size from before the step is what must reach the minimum, matching the check in
            // HandleSize.
            const TPoint minimum = MinimumSize();
            if (frame && FSkinData && before.Width() >= minimum.X && before.Height() >= minimum.Y)
                UpdateFrame(true);
            return;
        }
        break;
    case WM_MOVING:
        // The proposed rectangle is snapped against the monitor area before the system moves the
        // window.
        if (Magnetic) {
            RECT* r = reinterpret_cast<RECT*>(m.LParam);
            const TRect snapped = MagneticSnap(TRect::FromRECT(*r), GetMonitorAreaRect(h, true), MagneticSize);
            *r = snapped.ToRECT();
        }
        break;
    case WM_ENTERSIZEMOVE:
        // Hover and capture are reset and the mouse timer stops for the loop. The full-drag
        // setting is read once, so WM_SIZE and WM_SIZING know whether to redraw live.
        if (frame) {
            FRouter.ResetHoverState();
            FMouseTimer->SetEnabled(false);
            FRouter.HoverIndex = FRouter.CaptureIndex = -1;
            FInSizeMove = true;
            BOOL full = FALSE;
            SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &full, 0);
            FFullDragWindows = full != FALSE;
            // The press that started the loop belongs to the loop.
            if (FInNCPress)
                FPressTakenByLoop = true;
        }
        break;
    case WM_EXITSIZEMOVE:
        // Cleared even without a frame, so a form whose frame was hidden during the loop does not
        // stay in sizing mode.
        FInSizeMove = false;
        if (frame) {
            FMouseTimer->SetEnabled(false);
            FRouter.ClearIndices();
            if (FSkinActive)
                SendNCPaint();
        }
        break;
    case WMS_SKINCHANGING:
        // Only a change of this form's own skin data stops the skin; its controls are walked with
        // the same data.
        if (reinterpret_cast<TskSkinData*>(m.WParam) == FSkinData && FSkinData) {
            SkinChanging();
            WalkSkinControls(FForm, FSkinData, false);
        }
        break;
    case WMS_SKINCHANGED: {
        auto* sender = reinterpret_cast<TskSkinData*>(m.WParam);
        if (sender == FSkinData && FSkinData)
            Rebuild();
        // Controls are told about any skin data that changed, not only the form's own.
        WalkSkinControls(FForm, sender, true);
        break;
    }
    case WMS_MENUCLOSED:
        MenuClosed();
        m.Handled = true;
        return;
    case WMS_RESOURCETEXTSCHANGED:
        ApplyIcons();
        break;
    default:
        break;
    }
    if (m.Msg == WM_NCRBUTTONDOWN && m.WParam == HTCAPTION && frame) {
        // The skinned system menu answers this press; the default procedure would wait
        // for the release in a loop of its own.
        FOldWindowProc(m);
        m.Handled = true;
    } else {
        // The flag is set during default handling, so WM_ENTERSIZEMOVE, arriving inside it, can
        // mark the press as taken by the loop.
        if (m.Msg == WM_NCLBUTTONDOWN)
            FInNCPress = true;
        Old(m);
        FInNCPress = false;
    }
    // Every message that reaches this point, handled or not, also goes to MouseMessage.
    MouseMessage(m);
}
