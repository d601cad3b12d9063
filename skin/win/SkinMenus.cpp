/*
 * Draws and drives skinned popup menus as chains of borderless popup windows, one per open level,
 * each painting its items from skin pictures or from system colors. A TskSkinMenu owns the chain
 * in PopupWindows, indexed by level, and routes keys to the deepest window. Each
 * TskSkinPopupWindow builds one TskSkinMenuItem per visible menu item and polls the cursor,
 * scrolls and morphs highlights on its own timers. Item hover and click come back to
 * TskSkinMenu::ItemAction, which closes deeper levels, schedules a submenu on SubmenuTimer or runs
 * the item. TskSkinPopupMenu finds the form's menu through the callback installed by
 * SetFindSkinMenu and opens level 0.
 */
#include "skin/win/SkinMenus.h"

#include <algorithm>
#include <cctype>

#include "framework/win/Application.h"
#include "framework/win/Bitmap.h"
#include "framework/win/ImgList.h"
#include "framework/win/Forms.h"
#include "skin/core/SkCanvas.h"
#include "skin/core/SkCompose.h"
#include "skin/core/SkEffBmp.h"
#include "skin/core/SkGlyphs.h"
#include "skin/win/SkBitmapBridge.h"
#include "skin/win/SkRegions.h"
#include "skin/win/SkSystem.h"

namespace {

// Set by SetFindSkinMenu; while it is null, PopupAt finds no form link and opens nothing.
TFindSkinMenu gFindSkinMenu = nullptr;

// The text measured for width: the caption plus two spaces and the shortcut text when a shortcut
// is set, so the window is wide enough for both columns.
std::string ItemText(const TMenuItem* item)
{
    return item->ShortCut() ? item->ShownCaption() + "  " + ShortCutToText(item->ShortCut()) : item->ShownCaption();
}

// The caption's accelerator is key.
bool IsAccel(WORD key, const std::string& caption)
{
    // Only the first single '&' decides; a doubled "&&" is skipped as a literal ampersand, and a
    // trailing '&' is never compared because the loop stops one short of the end. For "Save &&Exit
    // &As", "&&" is passed over and 'A' matches key 'a' or 'A'.
    for (size_t i = 0; i + 1 < caption.size(); ++i)
        if (caption[i] == '&') {
            if (caption[i + 1] == '&') {
                ++i;
                continue;
            }
            return std::toupper(static_cast<unsigned char>(caption[i + 1])) == std::toupper(key);
        }
    return false;
}

// Measures through a throwaway 1x1 bitmap whose canvas takes the font; DT_CALCRECT only grows r to
// the text's extent without drawing.
int TextWidth(TFont& font, const std::string& text)
{
    TBitmap measure(1, 1);
    measure.Canvas().Font().Assign(font);
    TRect r{0, 0, 0, 0};
    measure.Canvas().DrawText(text, r, DT_CALCRECT | DT_SINGLELINE);
    return r.Width();
}

// ColorToRGB resolves system colors such as clWindow to concrete RGB values before they become
// skin pixels.
int Rgb(TColor c) { return static_cast<int>(ColorToRGB(c)); }

// The caption glyphs the form's own menu items carry by name.
bool DrawNamedGlyph(TSkCanvas& c, const std::string& name, int x, int y, int color)
{
    // Returns false for any other name, so the caller falls back to drawing a check or radio mark.
    if (name == "DSF_CLOSE" || name == "TRAY_DSF_CLOSE") DrawCloseGlyph(c, x, y, color);
    else if (name == "DSF_MINITEM") DrawMinimizeGlyph(c, x, y, color);
    else if (name == "DSF_MAXITEM") DrawMaximizeGlyph(c, x, y, color);
    else if (name == "DSF_RESTORE" || name == "TRAY_DSF_RESTORE") DrawRestoreGlyph(c, x, y, color);
    else if (name == "DSF_ROLLUP") DrawRollDownGlyph(c, x, y, color);
    else if (name == "DSF_MINTOTRAY") DrawTrayGlyph(c, x, y, color);
    else return false;
    return true;
}

// Four vertical strokes, each one pixel right and one pixel shorter at both ends, form a
// right-pointing triangle four pixels wide: stroke 0 spans y to y+7, stroke 3 spans y+3 to y+4.
void DrawSubmenuArrow(TSkCanvas& c, int x, int y, int color)
{
    c.PenColor = SkPixelFromColor(color);
    for (int i = 0; i < 4; ++i) {
        c.MoveTo(x + i, y + i);
        c.LineTo(x + i, y + 7 - i);
    }
}

void DrawRadioDot(TSkCanvas& c, int x, int y, int color)
{
    const TSkPixel p = SkPixelFromColor(color);
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6; ++i) {
            // A disc centered in a 6x6 cell: a corner pixel gives 2.5²+2.5² = 12.5, above 3.2² =
            // 10.24, so it is left out, while (2.5, 1.5) gives 8.5 and is plotted; only the four
            // corners drop.
            const double dx = i - 2.5, dy = j - 2.5;
            if (dx * dx + dy * dy <= 3.2 * 3.2)
                c.Plot(x + i, y + j, p);
        }
}

}  // namespace

void SetFindSkinMenu(TFindSkinMenu find) { gFindSkinMenu = find; }

bool IsMenuCloseMessage(UINT m)
{
    // True for window moves and sizing, activation and focus loss, cancel mode and any
    // mouse-button press, client or non-client; every other message gives false.
    switch (m) {
    case WM_MOVE: case WM_SIZE: case WM_ACTIVATE: case WM_KILLFOCUS: case WM_CANCELMODE: case WM_MOUSEACTIVATE:
    case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN: case WM_NCMBUTTONDOWN: case WM_LBUTTONDOWN: case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: case WM_PARENTNOTIFY:
        return true;
    default:
        return false;
    }
}

// TskSkinMenuItem

TskSkinMenuItem::TskSkinMenuItem(TskSkinPopupWindow* window, TMenuItem* item) : Window(window), MenuItem(item)
{
    // The item record is shared by every item of the window; with no active picture its source
    // rectangles are zeroed in the record itself, so every item then composes from an empty area.
    SkinRecord = window->ItemRecord;
    if (SkinRecord && window->SkinData) {
        ItemPicture = window->SkinData->ActivePicture(SkinRecord->ActivePictureIndex);
        if (!ItemPicture)
            SkinRecord->SkinRect = SkinRecord->ActiveSkinRect = TRect{};
    }
}

bool TskSkinMenuItem::CanMorph()
{
    // Items scrolled out of view snap back to unlit with factor 0 and never morph, so an item
    // returning to view starts from its normal look.
    if (!InView) {
        if (MorphFactor != 0) {
            Active = SubmenuOpen = false;
            MorphFactor = 0;
        }
        return false;
    }
    // Morphing continues while the factor has not reached its target: 1 for a highlighted item, 0
    // otherwise.
    return (Highlighted() && MorphFactor < 1) || (!Highlighted() && MorphFactor > 0);
}

void TskSkinMenuItem::Redraw()
{
    // Morphing items need the window's morph timer to step their factor; the whole window is
    // invalidated either way.
    if (SkinRecord && SkinRecord->Morphing)
        Window->FMorphTimer->SetEnabled(true);
    Window->Invalidate();
}

void TskSkinMenuItem::Enter(bool keyboard)
{
    Active = true;
    // Only the SubmenuOpen flags of siblings are cleared here; their windows stay open until
    // ItemAction or CloseLevels closes them.
    for (auto& other : Window->ItemObjects)
        if (other.get() != this && other->SubmenuOpen) {
            other->SubmenuOpen = false;
            other->Redraw();
        }
    TskSkinMenu* menu = Window->OwnerMenu;
    // An item preselected when its window opened is only redrawn on a mouse enter; its action
    // waits for HoverAt to clear the preselection.
    if (Preselected && !keyboard) {
        Redraw();
        return;
    }
    // Re-entering an item whose submenu is already open keeps that submenu (level+1) but closes
    // anything deeper. With levels 0 to 3 open and the item on level 0, levels 2 and 3 close and
    // level 1 drops its open-submenu marks.
    if (SubmenuOpen) {
        const int level = menu->LevelOf(Window);
        if (level >= 0 && level + 2 < static_cast<int>(menu->PopupWindows.size())) {
            TskSkinPopupWindow* sub = menu->PopupWindows[static_cast<size_t>(level + 1)];
            menu->CloseLevels(level + 2);
            for (auto& item : sub->ItemObjects)
                if (item->SubmenuOpen) {
                    item->SubmenuOpen = false;
                    item->Redraw();
                }
        }
        return;
    }
    Redraw();
    // click=false: a plain item closes deeper levels, a submenu item schedules its opening on
    // SubmenuTimer after a mouse enter.
    menu->ItemAction(Window, this, keyboard, false);
}

void TskSkinMenuItem::Leave()
{
    Preselected = Active = false;
    // An item whose submenu is open is not redrawn here and keeps its look while the submenu
    // shows.
    if (!SubmenuOpen)
        Redraw();
    TskSkinMenu* menu = Window->OwnerMenu;
    // A pending submenu for this item is cancelled so the timer cannot open it after the cursor
    // left.
    if (menu->PendingItem == this) {
        menu->SubmenuTimer->SetEnabled(false);
        menu->PendingItem = nullptr;
        menu->PendingWindow = nullptr;
    }
}

void TskSkinMenuItem::Click()
{
    Preselected = false;
    // An item whose submenu is already open, or a disabled item, ignores the click.
    if (!SubmenuOpen && MenuItem->Enabled())
        Window->OwnerMenu->ItemAction(Window, this, false, true);
}

// TskSkinPopupWindow

TskSkinPopupWindow::TskSkinPopupWindow(TskSkinMenu* owner, TskSkinData* skinData)
    : TCustomControl(nullptr), OwnerMenu(owner), FTrackTimer(new TTimer(this)), FMorphTimer(new TTimer(this)),
      FScrollTimer(new TTimer(this)), FShowTimer(new TTimer(this))
{
    // FVisible stays false until Reveal, so HandleKey ignores keys before the window shows.
    FVisible = false;
    SetCtl3D(false);   // and so ParentCtl3D false
    // Empty skin data is not used at all. Non-empty data without a window picture keeps SkinData
    // for the item record and character set, but PopupRecord stays null and the frame is drawn in
    // system colors. A set PopupRecord therefore always comes with a non-null FWindowPicture.
    if (skinData && !skinData->Empty && skinData->ActivePicture(skinData->PopupWindow.WindowPictureIndex)) {
        SkinData = skinData;
        PopupRecord = &skinData->PopupWindow;
        FWindowPicture = skinData->ActivePicture(PopupRecord->WindowPictureIndex);
        FMaskPicture = skinData->ActivePicture(PopupRecord->MaskPictureIndex);
    } else if (skinData && !skinData->Empty) {
        SkinData = skinData;
    }
    AlphaBlend = owner->AlphaBlend;
    AlphaBlendValue = owner->AlphaBlendValue;
    AlphaBlendAnimation = owner->AlphaBlendAnimation;
    // All timers start off; ShowItems and Reveal enable them as needed. Intervals: show 100 ms,
    // cursor tracking 50 ms, morph 20 ms, scroll 100 ms.
    for (TTimer* t : {FTrackTimer, FMorphTimer, FScrollTimer, FShowTimer})
        t->SetEnabled(false);
    FShowTimer->SetInterval(100);
    FShowTimer->OnTimer = [this](TObject* s) { ShowTick(s); };
    FTrackTimer->SetInterval(50);
    FTrackTimer->OnTimer = [this](TObject* s) { TrackTick(s); };
    FMorphTimer->SetInterval(20);
    FMorphTimer->OnTimer = [this](TObject* s) { MorphTick(s); };
    FScrollTimer->SetInterval(100);
    FScrollTimer->OnTimer = [this](TObject* s) { ScrollTick(s); };
}

TskSkinPopupWindow::~TskSkinPopupWindow()
{
    // A window freed while its item waits on SubmenuTimer clears the pending pair, so SubmenuTick
    // never reaches a freed window.
    if (OwnerMenu && OwnerMenu->PendingWindow == this) {
        OwnerMenu->SubmenuTimer->SetEnabled(false);
        OwnerMenu->PendingItem = nullptr;
        OwnerMenu->PendingWindow = nullptr;
    }
}

// An item of an open level is freed: the chain closes before anything draws or runs it.
void TskSkinPopupWindow::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    // LevelOf < 0 means CloseLevels has already taken this window out of the chain, so a later
    // removal is ignored.
    if (Operation != TOperation::opRemove || !OwnerMenu || OwnerMenu->LevelOf(this) < 0)
        return;
    for (auto& item : ItemObjects)
        if (AComponent == item->MenuItem) {
            OwnerMenu->CloseMenu();
            return;
        }
}

void TskSkinPopupWindow::CreateParams(TCreateParams& p)
{
    TCustomControl::CreateParams(p);
    // A tool-window popup owned by the application window; CS_SAVEBITS lets the system restore
    // what the popup covered when it hides.
    p.Style = WS_POPUP;
    p.ExStyle = WS_EX_TOOLWINDOW;
    p.WndParent = Application->Handle();
    p.ClassStyle |= CS_SAVEBITS;
    p.WinClassName = L"VorpenSkinPopupWindow";
    // Class styles belong to the registered window class, so the drop-shadow variant needs its own
    // class name.
    if (IsDropShadowSystem()) {
        p.ClassStyle |= 0x20000;   // CS_DROPSHADOW
        p.WinClassName = L"VorpenSkinPopupWindowShadow";
    }
}

void TskSkinPopupWindow::WndProc(TMessage& m)
{
    // MA_NOACTIVATE keeps clicks on the popup from taking activation away from the form.
    if (m.Msg == WM_MOUSEACTIVATE) {
        m.Result = MA_NOACTIVATE;
        m.Handled = true;
        return;
    }
    // Background erasing is suppressed because Paint covers the whole client area with one BitBlt.
    if (m.Msg == WM_ERASEBKGND) {
        m.Result = 1;
        m.Handled = true;
        return;
    }
    TCustomControl::WndProc(m);
}

void TskSkinPopupWindow::Release()
{
    // Free notifications are removed first so items freed later no longer call back into a window
    // about to go.
    for (auto& item : ItemObjects)
        item->MenuItem->RemoveFreeNotification(this);
    FTrackTimer->SetEnabled(false);
    FMorphTimer->SetEnabled(false);
    FScrollTimer->SetEnabled(false);
    FShowTimer->SetEnabled(false);
    if (HandleAllocated())
        ShowWindow(Handle(), SW_HIDE);
    FVisible = false;
    // Deletion is deferred because Release can be reached from this window's own key, mouse and
    // timer handlers, as when Escape closes the last level from inside HandleKey.
    Application->DeferDelete(this);
}

// Collects the layout inputs for the geometry helpers; the picture size is read only when
// PopupRecord is set, which the constructor ties to a non-null window picture.
TSkMenuSkin TskSkinPopupWindow::MenuSkin() const
{
    TSkMenuSkin s;
    if (PopupRecord) {
        s.HasPopupRecord = true;
        s.PictureWidth = FWindowPicture->Width();
        s.PictureHeight = FWindowPicture->Height();
        s.LTPoint = PopupRecord->LTPoint;
        s.RTPoint = PopupRecord->RTPoint;
        s.LBPoint = PopupRecord->LBPoint;
        s.RBPoint = PopupRecord->RBPoint;
        s.ItemsRect = PopupRecord->ItemsRect;
    }
    if (ItemRecord) {
        s.HasItemRecord = true;
        s.ItemSkinRect = ItemRecord->SkinRect;
        s.DividerRect = ItemRecord->DividerRect;
        s.TextRect = ItemRecord->TextRct;
    }
    s.DefaultItemHeight = OwnerMenu->DefaultItemHeight;
    s.ImagesWidth = FImagesWidth;
    return s;
}

void TskSkinPopupWindow::ApplyItemFont(TFont& font) const
{
    // Height, style and name come from the skin record only with UseSkinFont on; the character set
    // comes from the resource strings whenever they exist, record or not.
    font.Assign(OwnerMenu->DefaultItemFont);
    if (ItemRecord && OwnerMenu->UseSkinFont) {
        font.SetHeight(ItemRecord->Font.Height);
        font.SetStyle(ToFontStyles(ItemRecord->Font.Style));
        font.SetName(ItemRecord->Font.Name);
    }
    if (SkinData && SkinData->ResourceStrData())
        font.SetCharset(SkinData->ResourceStrData()->CharSet);
}

void TskSkinPopupWindow::LayoutItems()
{
    // Rectangles and visibility follow the level's current scroll offset, so this runs after every
    // scroll and keyboard move.
    for (size_t i = 0; i < ItemObjects.size(); ++i) {
        ItemObjects[i]->ItemRect = FLevel->ItemRect(static_cast<int>(i));
        ItemObjects[i]->InView = FLevel->InView(static_cast<int>(i));
    }
}

void TskSkinPopupWindow::ShowItems(const TRect& anchor, TMenuItem* root, int firstIndex, bool submenu, bool upward)
{
    // Fading in is only for the first window of a freshly opened chain on a system with
    // layered-window alpha.
    const bool fade = IsLayeredAlphaSystem() && AlphaBlend && AlphaBlendAnimation && OwnerMenu->FreshOpen;
    if (fade)
        Application->ProcessMessages();
    if (SkinData) {
        // The item record is looked up under the upper-case name first, then the lower-case one.
        const int index = SkinData->IndexOfSkinObject("MENUITEM") >= 0 ? SkinData->IndexOfSkinObject("MENUITEM")
                                                                        : SkinData->IndexOfSkinObject("menuitem");
        if (index >= 0)
            ItemRecord = dynamic_cast<TskDataSkinMenuItem*>(SkinData->ObjectList[static_cast<size_t>(index)].get());
    }
    ApplyItemFont(FItemFont);   // measured in the font the items are painted in
    const TImageList* images = root->Menu() ? root->Menu()->Images() : nullptr;
    // -1 marks "no image list"; Paint and PaintItem test FImagesWidth >= 0 to choose glyph strip
    // widths.
    FImagesWidth = images ? images->Width() : -1;
    std::vector<TSkMenuItemInfo> infos;
    for (int i = firstIndex; i < root->Count(); ++i) {
        TMenuItem* item = root->Items(i);
        if (!item->Visible())
            continue;
        // The action update may hide the item, so Visible is checked again after it; an exception
        // raised here unwinds into OpenLevel.
        if (TActionLink* link = item->ActionLink()) {
            link->Update();
            if (!item->Visible())   // its update hid it
                continue;
        }
        ItemObjects.push_back(std::make_unique<TskSkinMenuItem>(this, item));
        item->FreeNotification(this);
        // Each info lines up with the item object just pushed, so index i means the same item in
        // FLevel and ItemObjects. Separators take no text width.
        infos.push_back({item->IsLine(), item->Enabled(), item->Count() > 0,
                         item->IsLine() ? 0 : TextWidth(FItemFont, ItemText(item))});
    }
    const TSkMenuSkin skin = MenuSkin();
    GlyphWidth = MenuGlyphWidth(skin);
    const int w = MenuWindowWidth(skin, infos);
    int h = MenuWindowHeight(skin, infos);
    const TRect& wa = OwnerMenu->WorkArea;
    // A window taller than the work area is cut to its height and its items scroll; the scroll
    // bands come from FLevel.
    const bool scrolling = h > wa.Height();
    if (scrolling)
        h = wa.Height();
    FGeometry = MenuGeometry(skin, w, h);
    FLevel = std::make_unique<TSkMenuLevel>(skin, std::move(infos), FGeometry.ItemsArea, scrolling);
    LayoutItems();

    const TPoint at = PlaceMenuWindow(anchor, wa, w, h, FGeometry.ItemsArea.Top, submenu, upward, scrolling);
    SetBounds(at.X, at.Y, w, h);
    const HWND window = Handle();
    if (FMaskPicture) {
        TRegion region = ComposeSkinRegion(
            *FMaskPicture, {},
            {PopupRecord->LTPoint, PopupRecord->RTPoint, PopupRecord->LBPoint, PopupRecord->RBPoint, PopupRecord->ItemsRect},
            w, {FGeometry.NewLeftTop, FGeometry.NewRightTop, FGeometry.NewLeftBottom, FGeometry.NewRightBottom,
                FGeometry.ItemsArea});
        // SetWindowRgn takes ownership of the region it is given, so the handle is released from
        // the wrapper.
        SetWindowRgn(window, region ? region.Release() : nullptr, TRUE);
    }
    FShowAt = at;
    // Without layered windows, alpha is simulated: ShowTick captures the screen behind before the
    // window shows, and painting blends against that capture.
    if (AlphaBlend && !IsLayeredAlphaSystem()) {
        // Simulated alpha: the screen behind is taken first, then the window shows.
        FShowTimer->SetEnabled(true);
        return;
    }
    if (IsLayeredAlphaSystem() && AlphaBlend) {
        SetWindowLongPtrW(window, GWL_EXSTYLE, GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_LAYERED);
        // Starting at alpha 0 when fading lets the steps below raise it to AlphaBlendValue after
        // the window is visible.
        SetWindowAlpha(window, fade ? 0 : AlphaBlendValue);
    }
    Reveal();
    if (fade)
        for (int a : FadeInSteps(2, AlphaBlendValue))
            SetWindowAlpha(window, static_cast<BYTE>(a));
    ActiveItem = -1;
    // The first enterable item is preselected and entered as from the keyboard, so ItemAction
    // opens no submenu for it; the mouse must move over it before its submenu is scheduled.
    for (size_t i = 0; i < ItemObjects.size(); ++i)
        if (FLevel->CanEnter(static_cast<int>(i))) {
            ItemObjects[i]->Preselected = true;
            ActiveItem = static_cast<int>(i);
            ItemObjects[i]->Enter(true);
            break;
        }
}

void TskSkinPopupWindow::Reveal()
{
    if (PopupRecord && PopupRecord->CursorIndex != -1)
        SetCursor(TskSkinData::CursorNumber(PopupRecord->CursorIndex));
    // Topmost and shown without activation; the size set in ShowItems is kept.
    SetWindowPos(Handle(), HWND_TOPMOST, FShowAt.X, FShowAt.Y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    FVisible = true;
    // Cursor tracking starts only once the window is visible.
    FTrackTimer->SetEnabled(true);
}

void TskSkinPopupWindow::ShowTick(TObject*)
{
    // One-shot: the capture is taken while the window is still hidden, one pixel larger than the
    // window each way, so it holds what lies behind it.
    FShowTimer->SetEnabled(false);
    TSkBitmap capture(Width() + 1, Height() + 1);
    CopyScreenArea(FShowAt.X, FShowAt.Y, capture);
    FScreenCapture = std::make_unique<TskEffectBmp>(capture);
    Reveal();
    if (!ItemObjects.empty()) {
        ActiveItem = 0;
        ItemObjects[0]->Enter(true);
    }
}

void TskSkinPopupWindow::Paint()
{
    const int w = Width(), h = Height();
    // Nothing is drawn before ShowItems has built the level.
    if (w < 1 || h < 1 || !FLevel)
        return;
    TSkBitmap back(w, h);
    TSkCanvas c(back);
    if (PopupRecord) {
        const TskDataSkinPopupWindow& r = *PopupRecord;
        // The skin picture's corner points and items area map onto the new geometry, with the
        // record's stretch flags for the edges and a variant for scrolling windows.
        ComposeSkinPicture(*FWindowPicture, FWindowPicture->BoundsRect(),
                           {r.LTPoint, r.RTPoint, r.LBPoint, r.RBPoint, r.ItemsRect}, back, w, h,
                           {FGeometry.NewLeftTop, FGeometry.NewRightTop, FGeometry.NewLeftBottom, FGeometry.NewRightBottom,
                            FGeometry.ItemsArea},
                           {r.LeftStretch, r.RightStretch, r.TopStretch, r.BottomStretch}, Scrolling());
    } else {
        c.BrushColor = SkPixelFromColor(Rgb(clWindow));
        c.FillRect({0, 0, w, h});
        c.BrushColor = SkPixelFromColor(Rgb(clBtnFace));
        // Unskinned frame: a button-face strip for glyphs, GlyphWidth+3 wide with an image list or
        // 22 without, then a shadow frame and an inner window-colored frame.
        c.FillRect({0, 0, FImagesWidth >= 0 ? GlyphWidth + 3 : 22, h});
        c.PenColor = SkPixelFromColor(Rgb(clBtnShadow));
        c.FrameRect({0, 0, w, h});
        c.PenColor = SkPixelFromColor(Rgb(clWindow));
        c.FrameRect({1, 1, w - 1, h - 1});
    }
    if (Scrolling()) {
        const TRect& ia = FGeometry.ItemsArea;
        const int on = PopupRecord ? PopupRecord->ScrollMarkerActiveColor : Rgb(clBtnText);
        const int off = PopupRecord ? PopupRecord->ScrollMarkerColor : Rgb(clBtnShadow);
        // Up and down markers fill 10-pixel bands at the top and bottom of the items area; the
        // band being scrolled (ScrollState 1 up, 2 down) takes the active color.
        DrawArrowImage(c, {ia.Left, ia.Top, ia.Right, ia.Top + 10}, ScrollState == 1 ? on : off, TArrowKind::akUp);
        DrawArrowImage(c, {ia.Left, ia.Bottom - 10, ia.Right, ia.Bottom}, ScrollState == 2 ? on : off,
                       TArrowKind::akDown);
    }
    if (FScreenCapture) {
        TskEffectBmp blended(back);
        // With a screen capture, the whole frame is blended over it at AlphaFactor to imitate
        // transparency.
        blended.BlendRect(*FScreenCapture, {0, 0, w, h}, 0, 0, AlphaFactor());
        back = blended.ToBitmap();
    }
    TBitmap buffer;
    AssignSkBitmap(buffer, back);
    // Items are drawn onto the buffer and the result reaches the screen in one BitBlt, so nothing
    // shows half drawn.
    for (auto& item : ItemObjects)
        if (item->InView)
            PaintItem(buffer.Canvas(), *item);
    BitBlt(Canvas().Handle(), 0, 0, w, h, buffer.Canvas().Handle(), 0, 0, SRCCOPY);
}

void TskSkinPopupWindow::PaintItem(TCanvas& target, TskSkinMenuItem& item)
{
    // Each item is composed in its own bitmap the size of ItemRect and copied to the buffer at the
    // end.
    const int w = item.ItemRect.Width(), h = item.ItemRect.Height();
    if (w < 1 || h < 1)
        return;
    TMenuItem* mi = item.MenuItem;
    const bool lit = item.Highlighted() && !mi->IsLine();
    TSkBitmap picture(w, h);
    TSkCanvas c(picture);
    TRect textRect;
    int textColor;
    int glyph;
    auto skinned = [&](bool highlighted) {
        TSkBitmap look;
        const TskDataSkinMenuItem& r = *item.SkinRecord;
        ComposeHSkinPicture(r.ItemLO, r.ItemRO, look, item.ItemPicture ? *item.ItemPicture : TSkBitmap(),
                            highlighted ? r.ActiveSkinRect : r.SkinRect, w);
        return look;
    };
    if (item.SkinRecord) {
        const TskDataSkinMenuItem& r = *item.SkinRecord;
        if (mi->IsLine()) {
            TSkBitmap line;
            ComposeHSkinPicture(r.DividerLO, r.DividerRO, line, item.ItemPicture ? *item.ItemPicture : TSkBitmap(),
                                r.DividerRect, w);
            c.Draw(0, 0, line);
        } else if (!r.Morphing || item.MorphFactor == (lit ? 1.0 : 0.0)) {
            c.Draw(0, 0, skinned(lit));
        } else {
            TskEffectBmp normal(skinned(false));
            normal.MorphBy(r.MorphKind, TskEffectBmp(skinned(true)), item.MorphFactor);
            c.Draw(0, 0, normal.ToBitmap());
        }
        // The text rectangle widens by as much as the item is wider than the skin rectangle:
        // SkinRect width 100, item width 160 and TextRct.Right 90 give 150.
        textRect = {r.TextRct.Left, r.TextRct.Top, r.TextRct.Right + (w - r.SkinRect.Width()), r.TextRct.Bottom};
        textColor = lit ? r.ActiveFontColor : mi->Enabled() ? r.Font.Color : r.UnEnabledFontColor;
        glyph = GlyphWidth;
    } else {
        // Unskinned items use GlyphWidth for their glyph strip only with an image list, else 19
        // pixels.
        const int g = FImagesWidth >= 0 ? GlyphWidth : 19;
        if (lit) {
            c.BrushColor = SkPixelFromColor(0xD2BDB6);
            c.FillRect({0, 0, w, h});
            c.PenColor = SkPixelFromColor(0x800000);
            c.FrameRect({0, 0, w, h});
        } else {
            c.BrushColor = SkPixelFromColor(Rgb(clBtnFace));
            c.FillRect({0, 0, g, h});
            c.BrushColor = SkPixelFromColor(Rgb(clWindow));
            c.FillRect({g, 0, w, h});
        }
        if (mi->IsLine()) {
            c.PenColor = SkPixelFromColor(Rgb(clBtnShadow));
            c.MoveTo(g, h / 2);
            c.LineTo(w, h / 2);
        }
        textRect = {2, 2, w - 2, h - 2};
        textColor = mi->Enabled() || lit ? Rgb(clWindowText) : Rgb(clBtnShadow);
        glyph = g;
    }
    // Right margin kept clear for the submenu arrow and shortcut end: 16 pixels skinned, 19
    // unskinned.
    const int reserve = item.SkinRecord ? 16 : 19;
    const int middle = (textRect.Top + textRect.Bottom) / 2;
    // The item's picture of the menu's image list takes the place of the marks.
    TImageList* images = mi->Menu() ? mi->Menu()->Images() : nullptr;
    // The image list is dropped for separators and for image indexes outside the list, which then
    // fall back to the marks.
    if (images && (mi->IsLine() || mi->ImageIndex() < 0 || mi->ImageIndex() >= images->Count()))
        images = nullptr;
    const TPoint imageAt{textRect.Left + (item.SkinRecord ? 2 : 0), images ? middle - images->Height() / 2 : 0};
    if (!mi->IsLine()) {
        const int markX = textRect.Left + (item.SkinRecord ? 2 : 3);
        if (mi->Count() > 0)
            DrawSubmenuArrow(c, textRect.Right - 7, middle - 4, textColor);
        if (images) {
            // With an image, a checked item is shown by a frame one pixel outside the image.
            if (mi->Checked()) {
                c.PenColor = SkPixelFromColor(textColor);
                c.FrameRect({imageAt.X - 1, imageAt.Y - 1, imageAt.X + images->Width() + 1,
                             imageAt.Y + images->Height() + 1});
            }
        } else if (!DrawNamedGlyph(c, mi->Name(), textRect.Left + 2, middle - 4, textColor) && mi->Checked()) {
            if (mi->RadioItem())
                DrawRadioDot(c, markX, middle - 3, textColor);
            else
                DrawCheckImage(c, markX, middle - 4, textColor);
        }
    }
    if (FScreenCapture) {
        TskEffectBmp blended(picture);
        blended.BlendRect(*FScreenCapture, {0, 0, w, h}, item.ItemRect.Top, item.ItemRect.Left, AlphaFactor());
        picture = blended.ToBitmap();
    }
    TBitmap bitmap;
    AssignSkBitmap(bitmap, picture);
    if (!mi->IsLine()) {
        // Images and text go on after the conversion to a GDI bitmap, since both are drawn through
        // TCanvas.
        TCanvas& tc = bitmap.Canvas();
        if (images)
            images->Draw(tc, imageAt.X, imageAt.Y, mi->ImageIndex(), mi->Enabled());
        tc.Brush().SetStyle(bsClear);
        ApplyItemFont(tc.Font());   // the default font or the record's, in the resource strings' character set
        tc.Font().SetColor(static_cast<TColor>(textColor));
        // The caption is measured from the right of the glyph strip to the reserved margin; only
        // its height and right edge are used below.
        TRect measure{textRect.Left + glyph, 0, textRect.Right - reserve, 0};
        const std::string caption = mi->ShownCaption();   // '&' draws the hot key underlined
        tc.DrawText(caption, measure, DT_CALCRECT | DT_SINGLELINE);
        const int th = measure.Height();
        TRect text{textRect.Left + glyph, middle - th / 2, measure.Right + 2, middle - th / 2 + th};
        tc.DrawText(caption, text, DT_VCENTER | DT_CENTER | DT_SINGLELINE);
        if (mi->ShortCut()) {
            const std::string sc = ShortCutToText(mi->ShortCut());
            TRect m{0, 0, 0, 0};
            tc.DrawText(sc, m, DT_CALCRECT | DT_SINGLELINE);
            // The shortcut is right-aligned against the reserved margin, on the caption's row.
            TRect r{textRect.Right - reserve - m.Width() - 2, text.Top, textRect.Right - reserve, text.Bottom};
            tc.DrawText(sc, r, DT_VCENTER | DT_CENTER | DT_SINGLELINE);
        }
    }
    BitBlt(target.Handle(), item.ItemRect.Left, item.ItemRect.Top, w, h, bitmap.Canvas().Handle(), 0, 0, SRCCOPY);
}

void TskSkinPopupWindow::MouseUp(TMouseButton Button, TShiftState, int X, int Y)
{
    // HoverAt first brings ActiveItem to the item under the release point.
    HoverAt(X, Y);
    if (Button != mbLeft || ActiveItem < 0 || !FLevel)
        return;
    const int at = FLevel->ItemAt({X, Y});
    // A release over no item, or over a separator, does nothing.
    if (at >= 0 && !ItemObjects[static_cast<size_t>(ActiveItem)]->MenuItem->IsLine())
        ItemObjects[static_cast<size_t>(ActiveItem)]->Click();
}

void TskSkinPopupWindow::TrackTick(TObject*)
{
    POINT p{};
    GetCursorPos(&p);
    const HWND under = WindowFromPoint(p);
    ::ScreenToClient(Handle(), &p);
    // Polled every 50 ms; an unchanged cursor position does no work.
    if (p.x == FLastCursor.X && p.y == FLastCursor.Y)
        return;
    FLastCursor = {p.x, p.y};
    // Hovering counts only when this popup is the window under the cursor; moving off it while
    // scrolling stops the scroll.
    if (under == Handle())
        HoverAt(p.x, p.y);
    else if (Scrolling() && ScrollState != 0)
        StopScrolling();
}

void TskSkinPopupWindow::HoverAt(int x, int y)
{
    if (!FLevel)
        return;
    const TPoint p{x, y};
    if (Scrolling()) {
        // Scrolling starts only from rest and only in a direction that can still move; leaving
        // both bands stops it.
        if (FLevel->InUpBand(p) && ScrollState == 0 && FLevel->CanScrollUp()) {
            ScrollState = 1;
            StartScrolling();
        } else if (FLevel->InDownBand(p) && ScrollState == 0 && FLevel->CanScrollDown()) {
            ScrollState = 2;
            StartScrolling();
        } else if (ScrollState != 0 && !FLevel->InUpBand(p) && !FLevel->InDownBand(p)) {
            StopScrolling();
        }
    }
    if (ItemObjects.empty())
        return;
    const int previous = ActiveItem;
    const int at = FLevel->ItemAt(p);
    // A point over no item keeps the previous item active, so the highlight stays while the cursor
    // crosses borders and gaps.
    if (at >= 0)
        ActiveItem = at;
    if (ActiveItem >= static_cast<int>(ItemObjects.size()))
        ActiveItem = -1;
    if (ActiveItem < 0)
        return;
    TskSkinMenuItem& item = *ItemObjects[static_cast<size_t>(ActiveItem)];
    if (ActiveItem == previous) {
        // The first move over the preselected item clears the preselection; for a submenu item it
        // enters as from the mouse, which schedules the submenu.
        if (item.Preselected) {
            item.Preselected = false;
            if (item.MenuItem->Count() > 0)
                item.Enter(false);
        }
        return;
    }
    // Leave and Enter apply only to items FLevel lets be entered, so separators are passed over.
    if (previous >= 0 && FLevel->CanEnter(previous))
        ItemObjects[static_cast<size_t>(previous)]->Leave();
    if (FLevel->CanEnter(ActiveItem))
        item.Enter(false);
}

void TskSkinPopupWindow::StartScrolling()
{
    FShowTimer->SetEnabled(false);
    // Deeper levels close because their anchor item is about to move.
    const int level = OwnerMenu->LevelOf(this);
    if (level >= 0)
        OwnerMenu->CloseLevels(level + 1);
    FScrollTimer->SetEnabled(false);
    FScrollTimer->SetEnabled(true);
    Invalidate();
}

void TskSkinPopupWindow::StopScrolling()
{
    ScrollState = 0;
    FScrollTimer->SetEnabled(false);
    Invalidate();
}

void TskSkinPopupWindow::ScrollTick(TObject*)
{
    // One item per tick; the scroll stops itself once the end in its direction is reached.
    if (ScrollState == 1 && FLevel->CanScrollUp())
        Scroll(false, false);
    else if (ScrollState == 2 && FLevel->CanScrollDown())
        Scroll(true, false);
    else if (ScrollState != 0)
        StopScrolling();
}

void TskSkinPopupWindow::Scroll(bool down, bool wrap)
{
    // Items are laid out again only when the level actually moved.
    if (down ? FLevel->ScrollDown(wrap) : FLevel->ScrollUp(wrap)) {
        LayoutItems();
        Invalidate();
    }
}

void TskSkinPopupWindow::MorphTick(TObject*)
{
    // Morphing runs only in windows with a skinned frame; otherwise the timer stops on its first
    // tick.
    if (!PopupRecord) {
        FMorphTimer->SetEnabled(false);
        return;
    }
    bool moved = false;
    for (auto& item : ItemObjects)
        if (item->SkinRecord && item->SkinRecord->Morphing && item->CanMorph()) {
            // Steps of 0.2 every 20 ms: a full change from 0 to 1 takes five ticks, about 100 ms.
            item->MorphFactor = std::clamp(item->MorphFactor + (item->Highlighted() ? 0.2 : -0.2), 0.0, 1.0);
            moved = true;
        }
    // The timer stops once no item moved; Redraw turns it on again.
    if (moved)
        Invalidate();
    else
        FMorphTimer->SetEnabled(false);
}

void TskSkinPopupWindow::MoveTo(int index)
{
    // An index of -1 from the level, or the current item, leaves everything as is.
    if (index == ActiveItem || index < 0)
        return;
    const int previous = ActiveItem;
    ActiveItem = index;
    // Rectangles are refreshed first in case the level's move changed its scroll offset.
    LayoutItems();
    // The new item is entered before the old one leaves, and as from the keyboard, so its submenu
    // is not opened by the move.
    ItemObjects[static_cast<size_t>(index)]->Enter(true);
    if (previous >= 0)
        ItemObjects[static_cast<size_t>(previous)]->Leave();
}

void TskSkinPopupWindow::HandleKey(WORD key)
{
    if (!FVisible || !FLevel)
        return;
    // Accelerators come first: the first item whose caption has the key after a single '&' is
    // entered and clicked, running it or opening its submenu.
    for (size_t i = 0; i < ItemObjects.size(); ++i)
        if (IsAccel(key, ItemObjects[i]->MenuItem->ShownCaption())) {
            TskSkinMenuItem* item = ItemObjects[i].get();
            if (ActiveItem >= 0 && ActiveItem != static_cast<int>(i))
                ItemObjects[static_cast<size_t>(ActiveItem)]->Leave();
            ActiveItem = static_cast<int>(i);
            item->Enter(false);
            item->Click();
            return;
        }
    TskSkinMenu* menu = OwnerMenu;
    const int levels = static_cast<int>(menu->PopupWindows.size());
    switch (key) {
    case VK_RETURN:
        if (ActiveItem >= 0)
            ItemObjects[static_cast<size_t>(ActiveItem)]->Click();
        break;
    case VK_LEFT:
        // Left on the only level does nothing; with two or more it closes the last level like
        // Escape.
        if (levels < 2)
            break;
        [[fallthrough]];
    case VK_ESCAPE:
        // The last level is this window, since TskSkinMenu::HandleKey routes keys to the back of
        // the chain; on the only level, CloseLevels(0) closes the whole menu.
        menu->CloseLevels(levels - 1);
        if (!menu->PopupWindows.empty()) {
            TskSkinPopupWindow* last = menu->PopupWindows.back();
            if (last->ActiveItem >= 0) {
                // The window now deepest marks its active item's submenu as closed so it stops
                // looking open.
                last->ItemObjects[static_cast<size_t>(last->ActiveItem)]->SubmenuOpen = false;
                last->Invalidate();
            }
        }
        break;
    case VK_DOWN:
        MoveTo(FLevel->MoveDown(ActiveItem, ScrollState != 0));
        Invalidate();
        break;
    case VK_UP:
        MoveTo(FLevel->MoveUp(ActiveItem, ScrollState != 0));
        Invalidate();
        break;
    case VK_RIGHT:
        // Right opens the active item's submenu through Click; on other items it does nothing.
        if (ActiveItem >= 0 && ItemObjects[static_cast<size_t>(ActiveItem)]->MenuItem->Count() > 0)
            ItemObjects[static_cast<size_t>(ActiveItem)]->Click();
        break;
    default:
        break;
    }
}

// TskSkinMenu

TskSkinMenu::TskSkinMenu(TComponent* AOwnerForm)
    : TComponent(AOwnerForm), OwnerForm(dynamic_cast<TControl*>(AOwnerForm)), SubmenuTimer(new TTimer(this))
{
    DefaultItemFont.SetName("Arial");
    DefaultItemFont.SetHeight(14);
    DefaultItemFont.SetStyle({});
    SubmenuTimer->SetEnabled(false);
    // A submenu opens 500 ms after the cursor rests on its item.
    SubmenuTimer->SetInterval(500);
    SubmenuTimer->OnTimer = [this](TObject* s) { SubmenuTick(s); };
}

TskSkinMenu::~TskSkinMenu()
{
    // The opener is cleared so tearing down sends it no closing message; windows are deleted at
    // once instead of through Release.
    Opener = nullptr;
    for (TskSkinPopupWindow* w : PopupWindows)
        delete w;
    PopupWindows.clear();
}

int TskSkinMenu::LevelOf(const TskSkinPopupWindow* window) const
{
    // The index is the window's level; -1 means the window is no longer in the chain, which
    // callers use to tell that it has closed.
    const auto it = std::find(PopupWindows.begin(), PopupWindows.end(), window);
    return it == PopupWindows.end() ? -1 : static_cast<int>(it - PopupWindows.begin());
}

void TskSkinMenu::OpenMenu(TControl* opener, TskSkinData* skinData, TMenuItem* root, const TRect& anchor,
                           int firstIndex, bool upward)
{
    // Only an open from a closed chain counts as fresh, so fading happens only then.
    FreshOpen = !ChainOpen;
    Opener = opener;
    if (!PopupWindows.empty())
        CloseLevels(0);
    auto* form = dynamic_cast<TWinControl*>(OwnerForm);
    // The work area comes from the monitor of the owner form when it has a handle.
    WorkArea = GetMonitorAreaRect(form && form->HandleAllocated() ? form->Handle() : nullptr, true);
    SkinData = skinData;
    // A root with no items at or after firstIndex opens nothing and leaves the chain closed.
    if (root && firstIndex < root->Count()) {
        ChainOpen = true;
        OpenLevel(anchor, root, firstIndex, false, upward);
    }
    FreshOpen = false;
}

void TskSkinMenu::OpenLevel(const TRect& anchor, TMenuItem* item, int firstIndex, bool submenu, bool upward)
{
    auto* window = new TskSkinPopupWindow(this, SkinData && !SkinData->Empty ? SkinData : nullptr);
    const int level = static_cast<int>(PopupWindows.size());
    // The window joins the chain before ShowItems, so LevelOf finds it when the preselected item
    // enters and reaches ItemAction.
    PopupWindows.push_back(window);
    try {
        window->ShowItems(anchor, item, firstIndex, submenu, upward);
    } catch (...) {   // an item's action update raised: the level that never showed goes;
        if (level == 0)   // with the first one the menu, and the form takes its keys back
            CloseMenu();
        else
            CloseLevels(level);
        throw;
    }
}

void TskSkinMenu::CloseLevels(int level)
{
    // Windows are popped from the end, so deeper levels go first; a negative level closes
    // everything.
    level = std::max(level, 0);
    while (static_cast<int>(PopupWindows.size()) > level) {
        TskSkinPopupWindow* window = PopupWindows.back();
        PopupWindows.pop_back();
        if (PendingWindow == window) {
            SubmenuTimer->SetEnabled(false);
            PendingItem = nullptr;
            PendingWindow = nullptr;
        }
        window->Release();
    }
    // Closing level 0 ends the chain: LastOpener keeps the opener for ItemAction's clicked
    // message, and the opener hears WMS_MENUCLOSED through its handle when it has one, else
    // through Perform.
    if (level == 0) {
        SubmenuTimer->SetEnabled(false);
        ChainOpen = false;
        LastOpener = Opener;
        if (TControl* opener = Opener) {
            Opener = nullptr;
            if (auto* win = dynamic_cast<TWinControl*>(opener); win && win->HandleAllocated())
                SendMessageW(win->Handle(), WMS_MENUCLOSED, 0, 0);
            else
                opener->Perform(WMS_MENUCLOSED, 0, 0);
        }
    }
}

void TskSkinMenu::CloseMenu()
{
    CloseLevels(0);
    SubmenuTimer->SetEnabled(false);
    PendingItem = nullptr;
    PendingWindow = nullptr;
    // Besides the opener, the owner form is told the menu closed.
    if (auto* form = dynamic_cast<TWinControl*>(OwnerForm); form && form->HandleAllocated())
        SendMessageW(form->Handle(), WMS_MENUCLOSED, 0, 0);
}

void TskSkinMenu::ItemAction(TskSkinPopupWindow* window, TskSkinMenuItem* item, bool keyboard, bool click)
{
    TMenuItem* menuItem = item->MenuItem;
    const int level = LevelOf(window);
    const bool sub = menuItem->Count() > 0;
    // Plain item: hovering closes levels deeper than its window; clicking closes the whole menu
    // and then runs the item.
    if (!sub) {
        SubmenuTimer->SetEnabled(false);
        PendingItem = nullptr;
        PendingWindow = nullptr;
        if (!click) {
            CloseLevels(level + 1);
            return;
        }
        // The item and the opener are kept before the windows (and the item objects) go.
        CloseMenu();
        TControl* lastOpener = LastOpener;
        menuItem->Click();
        if (lastOpener)
            lastOpener->Perform(WMS_MENUITEMCLICKED, 0, 0);
        return;
    }
    // Submenu item by mouse hover: deeper levels close and the item waits on SubmenuTimer. By
    // keyboard nothing happens until Right, Return or an accelerator clicks it.
    if (!click) {
        if (keyboard)
            return;
        SubmenuTimer->SetEnabled(false);
        CloseLevels(level + 1);
        PendingItem = item;
        PendingWindow = window;
        SubmenuTimer->SetEnabled(true);
        return;
    }
    menuItem->Click();
    if (LevelOf(window) < 0)
        return;   // the click closed the chain (it freed items of it)
    SubmenuTimer->SetEnabled(false);
    PendingItem = nullptr;
    PendingWindow = nullptr;
    CloseLevels(level + 1);
    item->SubmenuOpen = true;
    // Item rectangles are client coordinates; adding the popup's position gives screen
    // coordinates. Item (2,20,150,40) in a window at (300,200) anchors at (302,220,450,240).
    const TRect anchor{item->ItemRect.Left + window->Left(), item->ItemRect.Top + window->Top(),
                       item->ItemRect.Right + window->Left(), item->ItemRect.Bottom + window->Top()};
    OpenLevel(anchor, menuItem, 0, true, false);
}

void TskSkinMenu::SubmenuTick(TObject*)
{
    // One-shot; the pending window must still be in the chain, and the item is then clicked.
    SubmenuTimer->SetEnabled(false);
    if (PendingItem && PendingWindow && LevelOf(PendingWindow) >= 0) {
        TskSkinMenuItem* item = PendingItem;
        ItemAction(PendingWindow, item, false, true);
    }
}

bool TskSkinMenu::HandleKey(WORD key)
{
    // True whenever a menu is open, even when the key was not used, so the form does not also
    // handle it.
    if (PopupWindows.empty())
        return false;
    PopupWindows.back()->HandleKey(key);
    return true;
}

// TskSkinPopupMenu

void TskSkinPopupMenu::SetSkinData(TskSkinData* value)
{
    // Free notifications let Notification clear the pointer when the skin data is freed.
    if (FSkinData)
        FSkinData->RemoveFreeNotification(this);
    FSkinData = value;
    if (value)
        value->FreeNotification(this);
}

void TskSkinPopupMenu::SetSkinForm(TComponent* value)
{
    // Same for the skin form, which PopupAt prefers when looking up the menu link.
    if (FSkinForm)
        FSkinForm->RemoveFreeNotification(this);
    FSkinForm = value;
    if (value)
        value->FreeNotification(this);
}

void TskSkinPopupMenu::Notification(TComponent* AComponent, TOperation Operation)
{
    TPopupMenu::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FSkinData)
        FSkinData = nullptr;
    if (Operation == TOperation::opRemove && AComponent == FSkinForm)
        FSkinForm = nullptr;
}

// A point popup uses an empty rectangle at the point as its anchor.
void TskSkinPopupMenu::Popup(int X, int Y) { PopupAt({X, Y, X, Y}, false); }

void TskSkinPopupMenu::PopupAt(const TRect& anchor, bool upward)
{
    if (OnPopup)
        OnPopup(this);
    TskMenuFormLink form;
    // The form link is looked up from the skin form, else the owner when it is a form, else the
    // owner's owner when that is a form.
    if (gFindSkinMenu) {
        if (FSkinForm)
            form = gFindSkinMenu(FSkinForm);
        else if (dynamic_cast<TForm*>(Owner()))
            form = gFindSkinMenu(Owner());
        else if (Owner() && dynamic_cast<TForm*>(Owner()->Owner()))
            form = gFindSkinMenu(Owner()->Owner());
    }
    if (!form.Menu)
        return;
    // Skin data not set on the popup menu is taken from the form's link.
    if (!FSkinData)
        SetSkinData(form.SkinData);
    // Keys go to the menu while it is open; an empty menu opens nothing and takes none.
    if (Items()->Count() > 0 && form.TakeKeyboard)
        form.TakeKeyboard();
    // No opener is passed, so no opener hears WMS_MENUCLOSED; closing is still reported to the
    // owner form by CloseMenu.
    form.Menu->OpenMenu(nullptr, FSkinData, Items(), anchor, 0, upward);
}
