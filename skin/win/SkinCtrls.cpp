/*
 * Skinned controls that draw themselves from the entries of a TskSkinData store, falling back to a
 * plain look when no entry fits. TskSkinControl holds the store under a free notification and
 * finds its entry by FSkinDataName again on each paint. TskSkinCustomControl turns that entry into
 * a picture, mask, frame and resize mode, and uses them to fit the control's size and window
 * region to the skin. TskSkinButton adds the press logic for mouse and keys, groups, repeat, and
 * the default and cancel roles; TskSkinPanel adds a caption bar, a check box and roll-up. Each
 * paint builds an off-screen bitmap, may blend it over the background, and then draws it in one
 * step.
 */
#include "skin/win/SkinCtrls.h"

#include <algorithm>

#include "framework/win/Forms.h"
#include "skin/core/SkCanvas.h"
#include "skin/core/SkGlyphs.h"
#include "skin/core/SkGeometry.h"
#include "skin/win/SkBitmapBridge.h"
#include "skin/win/SkSystem.h"

namespace {

// Frame colour of a button drawn without a skin while it is pressed or lit.
constexpr TColor kNavy = 8388608;

TRect RecordRect(const TRect& r, const TRect& skinRect)
{
    // Record points and client rectangle are relative to the skin rectangle already.
    (void)skinRect;
    return r;
}

// The style set is built from empty, so no flag of the previous font survives. The colour is a
// separate argument so each caller can pass the colour for the current state, and the charset
// comes from another font.
void SetFontFromSkin(TFont& font, const TskSkinFont& skin, const TFont& charsetFrom, int color)
{
    font.SetName(skin.Name);
    font.SetHeight(skin.Height);
    TFontStyles s;
    if (skin.Style.Bold) s.Include(fsBold);
    if (skin.Style.Italic) s.Include(fsItalic);
    if (skin.Style.Underline) s.Include(fsUnderline);
    if (skin.Style.StrikeOut) s.Include(fsStrikeOut);
    font.SetStyle(s);
    font.SetCharset(charsetFrom.Charset());
    font.SetColor(static_cast<TColor>(color));
}

// Blends picture over what lies behind the control: factor 1 - value/255 of the background.
void BlendOverBackground(HWND h, TBitmap& picture, BYTE value)
{
    // A bitmap the size of the picture, filled with whatever the window shows behind the control.
    TBitmap back(picture.Width(), picture.Height());
    PaintControlBackground(h, back.Canvas().Handle());
    TSkBitmap fore = SkBitmapFromBitmap(picture);
    const TSkBitmap behind = SkBitmapFromBitmap(back);
    // A value of 255 keeps the picture alone and 0 shows the background alone. For a channel of
    // 200 over 100 at value 128: (200*128 + 100*127) / 255 = 38300 / 255 = 150.
    const int k = value;
    for (int y = 0; y < fore.Height(); ++y)
        for (int x = 0; x < fore.Width(); ++x) {
            const TSkPixel a = fore.Pixel(x, y), b = behind.Pixel(x, y);
            // Blends the 8-bit channel that sits at the given shift in both pixels.
            auto mix = [&](int shift) { return (((a >> shift) & 255) * k + ((b >> shift) & 255) * (255 - k)) / 255; };
            fore.SetPixel(x, y, SkRgb(mix(16), mix(8), mix(0)));
        }
    // The blended pixels replace the picture that the caller then draws.
    AssignSkBitmap(picture, fore);
}

}  // namespace

//--- TskSkinControl

TskSkinControl::TskSkinControl(TComponent* AOwner) : TCustomControl(AOwner) {}

// Unregisters so that the store no longer calls Notification on a destroyed control.
TskSkinControl::~TskSkinControl()
{
    if (FSD)
        FSD->RemoveFreeNotification(this);
}

// Assigning the store that is already set refreshes the skin from it. Any other store swaps the
// free-notification registration before the skin is applied.
void TskSkinControl::SetSkinData(TskSkinData* value)
{
    if (FSD == value) {
        if (FSD && !FSD->Empty)
            ChangeSkin();
        return;
    }
    if (FSD)
        FSD->RemoveFreeNotification(this);
    FSD = value;
    if (FSD) {
        // Registers so that Notification clears FSD when the store is freed.
        FSD->FreeNotification(this);
        if (!FSD->Empty)
            ChangeSkin();
    }
}

void TskSkinControl::SetAlphaBlend(bool value)
{
    FAlphaBlend = value;
    Invalidate();
}

// The value only shows while blending is on, so it triggers a repaint only then.
void TskSkinControl::SetAlphaBlendValue(BYTE value)
{
    FAlphaBlendValue = value;
    if (FAlphaBlend)
        Invalidate();
}

void TskSkinControl::LookUpSkinEntry()
{
    // FIndex is -1 with no store or with an empty store; otherwise it is what IndexOfSkinControl
    // returns for FSkinDataName.
    FIndex = (!FSD || FSD->Empty) ? -1 : FSD->IndexOfSkinControl(FSkinDataName);
    // The cursor index is read from the record only when an entry was found.
    FCursorIndex = FIndex >= 0 ? FSD->CtrlList[static_cast<size_t>(FIndex)]->CursorIndex : -1;
}

// The skin's cursors are screen cursor numbers; a skin carries no cursor pictures, so
// such a number shows the arrow.
void TskSkinControl::ChangeSkin()
{
    LookUpSkinEntry();
    // The skin's cursor is applied only when UseSkinCursor is set.
    if (UseSkinCursor)
        SetCursor(TskSkinData::CursorNumber(FCursorIndex));
}

void TskSkinControl::Paint()
{
    // A zero-sized control paints nothing and allocates no bitmap.
    if (Width() < 1 || Height() < 1)
        return;
    // The entry is looked up again on every paint, so a changed or removed store shows without a
    // call to ChangeSkin.
    LookUpSkinEntry();
    TBitmap picture(Width(), Height());
    // A found entry draws the skin; without one, DrawDefault chooses the plain look, and otherwise
    // nothing is painted.
    if (FIndex >= 0)
        DrawSkinnedLook(picture);
    else if (DrawDefault)
        DrawDefaultLook(picture);
    else
        return;
    // Blending needs a window handle because the background is painted from the window behind.
    if (FAlphaBlend && HandleAllocated())
        BlendOverBackground(FHandle, picture, FAlphaBlendValue);
    Canvas().Draw(0, 0, picture);
}

void TskSkinControl::WndProc(TMessage& m)
{
    switch (m.Msg) {
    // Reports the background as erased without painting it: Paint covers the whole client area
    // with one bitmap.
    case WM_ERASEBKGND:
        m.Result = 1;
        m.Handled = true;
        return;
    // A blended picture depends on what lies behind the control, so a move repaints it.
    case WM_MOVE:
        TCustomControl::WndProc(m);
        if (FAlphaBlend)
            Invalidate();
        return;
    default:
        TCustomControl::WndProc(m);
    }
}

void TskSkinControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    // When the store goes away, the pointer and the index are both dropped so that no later call
    // reaches the freed store.
    if (Operation == TOperation::opRemove && AComponent == FSD) {
        FSD = nullptr;
        FIndex = -1;
    }
}

//--- TskSkinCustomControl

TskSkinCustomControl::TskSkinCustomControl(TComponent* AOwner) : TskSkinControl(AOwner)
{
    FDefaultFont.SetName("Arial");
    FDefaultFont.SetHeight(14);
    // Every change of the font, by SetDefaultFont or through DefaultFont().
    FDefaultFont.OnChange = [this](TObject*) {
        DefaultFontChanged();
        if (FIndex < 0)
            Invalidate();
    };
}

// Clears the handler so that the lambda holding this is not called while the control is being
// destroyed.
TskSkinCustomControl::~TskSkinCustomControl() { FDefaultFont.OnChange = nullptr; }

void TskSkinCustomControl::SetDefaultFont(const TFont& value) { FDefaultFont.Assign(value); }

// The width is stored in every case so that ChangeSkin can use it when the control falls back to
// the plain look. It resizes the control at once only when no skin entry exists and the value is
// positive.
void TskSkinCustomControl::SetDefaultWidth(int value)
{
    FDefaultWidth = value;
    if (FIndex < 0 && value > 0)
        SetBounds(Left(), Top(), value, Height());
}

void TskSkinCustomControl::SetDefaultHeight(int value)
{
    FDefaultHeight = value;
    if (FIndex < 0 && value > 0)
        SetBounds(Left(), Top(), Width(), value);
}

// Clears the picture, mask, rectangle, frame and resize mode first, so a failed lookup leaves no
// stale skin behind. A resize mode of -1 marks the state with no entry.
void TskSkinCustomControl::LookUpSkinEntry()
{
    TskSkinControl::LookUpSkinEntry();
    FPicture = FMask = nullptr;
    FSkinRect = {};
    FFrame = {};
    FResizeMode = -1;
    if (FIndex < 0)
        return;
    const auto* rec = dynamic_cast<const TskDataSkinCustomControl*>(FSD->CtrlList[static_cast<size_t>(FIndex)].get());
    // An entry of some other record type still counts as skinned, with resize mode 0 and no
    // picture.
    if (!rec) {
        FResizeMode = 0;
        return;
    }
    FPicture = FSD->ActivePicture(rec->PictureIndex);
    FMask = FSD->ActivePicture(rec->MaskPictureIndex);
    FSkinRect = rec->SkinRect;
    FFrame = {rec->LTPoint, rec->RTPoint, rec->LBPoint, rec->RBPoint, RecordRect(rec->ClRect, rec->SkinRect)};
    FResizeMode = SkinResizeMode(FSkinRect, FFrame);
    // The frame for the current size, used later by painting, mapping and the client rectangle.
    FNewFrame = CalcSkinControlSize(FResizeMode, FSkinRect, FFrame, Width(), Height()).NewFrame;
}

// Works in place: the skin may change the asked width and height to a size it allows, and
// FNewFrame is kept for that size.
void TskSkinCustomControl::CalcSkinSize(int& width, int& height)
{
    const TSkinControlSize s = CalcSkinControlSize(FResizeMode, FSkinRect, FFrame, width, height);
    width = s.Width;
    height = s.Height;
    FNewFrame = s.NewFrame;
}

void TskSkinCustomControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // The frame (and with it the room of aligned children) is laid out for the size the
    // constraints let through, before the children are aligned.
    AWidth = Constraints().ConstrainWidth(AWidth);
    AHeight = Constraints().ConstrainHeight(AHeight);
    // Compares the constrained size, so a request the constraints reduce to the current size
    // counts as no resize.
    const bool resized = AWidth != Width() || AHeight != Height();
    // CalcSkinSize may change AWidth and AHeight before the base class applies them.
    if (resized && FIndex >= 0)
        CalcSkinSize(AWidth, AHeight);
    TskSkinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (resized && FIndex >= 0) {
        if (Width() != AWidth || Height() != AHeight) {   // a skin size the constraints overrule
            // Lays the frame out for the size actually set, then aligns the children again inside
            // the new client rectangle.
            int w = Width(), h = Height();
            CalcSkinSize(w, h);
            AlignControls();
        }
        // The region and the repaint follow only a real resize of a skinned control.
        ApplyMaskRegion();
        Invalidate();
    }
}

void TskSkinCustomControl::ApplyMaskRegion()
{
    // With no handle there is nothing to apply; ChangeSkin and SetBounds call this again later.
    if (!HandleAllocated())
        return;
    TRegion region;
    // Without a usable mask the region stays null, and SetWindowRgn with a null region removes any
    // clipping.
    if (FMask && FIndex >= 0 && !FMask->Empty()) {
        // Resize mode 0 cuts the mask straight from the skin rectangle; the other modes compose it
        // to the current width and new frame.
        if (FResizeMode == 0)
            region = CreateMaskRegion(CopyBitmapRect(*FMask, FSkinRect));
        else if (Width() > 0 && Height() > 0)
            region = ComposeSkinRegion(*FMask, FSkinRect, FFrame, Width(), FNewFrame);
    }
    const HRGN h = region.Get();
    SetWindowRgn(FHandle, h, TRUE);   // the window owns it from now on
    // Releases ownership only for a real region, so TRegion does not delete the handle the window
    // now holds.
    if (h)
        region.Release();
}

void TskSkinCustomControl::ChangeSkin()
{
    TskSkinControl::ChangeSkin();
    // Sizes the control to what the skin allows through the base SetBounds, which skips this
    // class's own SetBounds work. The region and repaint below cover that work.
    if (FIndex >= 0 && FResizeMode >= 0) {
        int w = Width(), h = Height();
        CalcSkinSize(w, h);
        TskSkinControl::SetBounds(Left(), Top(), w, h);
    } else if (FIndex < 0) {
        // Without an entry, positive default sizes take over; otherwise the current size stays.
        TskSkinControl::SetBounds(Left(), Top(), FDefaultWidth > 0 ? FDefaultWidth : Width(),
                                  FDefaultHeight > 0 ? FDefaultHeight : Height());
    }
    ApplyMaskRegion();
    Invalidate();
}

void TskSkinCustomControl::DrawDefaultLook(TBitmap& b)
{
    b.Canvas().Brush().SetColor(clBtnFace);
    b.Canvas().FillRect(Rect(0, 0, b.Width(), b.Height()));
}

TSkBitmap TskSkinCustomControl::SkinPicture(const TRect& r) const
{
    // An empty bitmap is passed when FPicture is null.
    static const TSkBitmap none;
    return ComposeSkinControlPicture(FResizeMode, FPicture ? *FPicture : none, r, FFrame, FNewFrame, Width(),
                                     Height());
}

void TskSkinCustomControl::DrawSkinnedLook(TBitmap& b)
{
    AssignSkBitmap(b, SkinPicture(FSkinRect));
}

TRect TskSkinCustomControl::MapRect(const TRect& r) const
{
    // Maps a rectangle given in skin-picture coordinates to where it stands in the control at its
    // current size.
    return MapSkinSubRect(FResizeMode, FSkinRect, FFrame, Width(), Height(), r);
}

TRect TskSkinCustomControl::ContentRect() const
{
    // The skin frame's client rectangle when skinned, otherwise the window's own ClientRect.
    return FIndex >= 0 && FResizeMode >= 0 ? FNewFrame.ClientRect : ClientRect();
}

//--- TskSkinButton

TskSkinButton::TskSkinButton(TComponent* AOwner) : TskSkinCustomControl(AOwner)
{
    FSkinDataName = "button";
    FTabStop = true;
    FClickEvents = false;   // clicks come from ButtonClick only
    // A press holds the mouse: the release and the moves off the button come back to it.
    SetControlStyle(ControlStyle() + TControlStyle{csCaptureMouse});
    // The base TControl::SetBounds sets the default 75 x 25 size directly, bypassing skin sizing.
    TControl::SetBounds(0, 0, 75, 25);
}

void TskSkinButton::CreateWnd()
{
    TskSkinCustomControl::CreateWnd();
    // A new window starts in the default role only if Default is set.
    FActsAsDefault = FDefault;
}

void TskSkinButton::SetDown(bool value)
{
    if (FDown == value)
        return;
    FDown = value;
    // A button that goes down in a group makes ReleaseGroup release the group's others when
    // AllowAllUp is off. SetDown(false) returns at once for buttons already up.
    if (FDown && InGroup() && !AllowAllUp)
        ReleaseGroup();
    Invalidate();
}

void TskSkinButton::SetGroupIndex(int value)
{
    FGroupIndex = value;
    // A grouped button cannot take focus, so it gets no key presses, no default role and no modal
    // result from ButtonClick.
    if (value != 0)
        FCanFocused = false;
}

void TskSkinButton::SetDefault(bool value)
{
    FDefault = value;
    FActsAsDefault = value;
    Invalidate();
}

void TskSkinButton::ReleaseGroup()
{
    if (!Parent())
        return;
    // Only siblings under the same parent with the same group index are released; with no parent,
    // nothing is released.
    for (int i = 0; i < Parent()->ControlCount(); ++i)
        if (auto* b = dynamic_cast<TskSkinButton*>(Parent()->Controls(i)); b && b != this && b->FGroupIndex == FGroupIndex)
            b->SetDown(false);
}

bool TskSkinButton::Focused() const
{
    // Focus is read from the window system rather than from the form.
    return HandleAllocated() && GetFocus() == FHandle;
}

void TskSkinButton::LookUpSkinEntry()
{
    TskSkinCustomControl::LookUpSkinEntry();
    FHasRecord = false;
    if (FIndex < 0)
        return;
    const auto* rec = dynamic_cast<const TskDataSkinButtonControl*>(FSD->CtrlList[static_cast<size_t>(FIndex)].get());
    if (!rec)
        return;
    FHasRecord = true;
    FFont = rec->Font;
    FColors = {rec->Font.Color, rec->ActiveFontColor, rec->DownFontColor, rec->DisabledFontColor};
    // A missing active rectangle falls back to the normal one, and a missing down rectangle to the
    // active one. A skin that gives only the normal rectangle therefore shows it in every state
    // except disabled.
    FActiveRect = IsNullRect(rec->ActiveSkinRect) ? rec->SkinRect : rec->ActiveSkinRect;
    FDownRect = IsNullRect(rec->DownSkinRect) ? FActiveRect : rec->DownSkinRect;
    FDisabledRect = rec->DisabledSkinRect;
    FMorphing = rec->Morphing;
    FMorphKind = rec->MorphKind;
}

void TskSkinButton::ChangeSkin()
{
    StopMorph();
    TskSkinCustomControl::ChangeSkin();
    // Starts fully morphed in when the button is focused or hovered, so the new skin shows the lit
    // state at once.
    if (Focused() || FMouseIn)
        FMorphFactor = 1;
    Invalidate();
}

TSkButtonLook TskSkinButton::CurrentLook() const
{
    TSkButtonStateInput s;
    s.Enabled = Enabled();
    s.Down = FDown;
    s.InGroup = InGroup();
    const HWND focus = GetFocus();
    // The default button also looks hovered while focus is on a window that is not a push button,
    // because Enter would press it.
    s.Hovered = FMouseIn || (FCanFocused && FActsAsDefault && FDefault && focus && !IsPushButtonWindow(focus));
    s.Focused = Focused();
    s.MousePressed = FMousePressed;
    s.HasDisabledRect = FHasRecord && !IsNullRect(FDisabledRect);
    s.MorphedIn = FMorphing && FMorphFactor >= 1;
    // The morphed-out state counts only while a morph runs and its factor has reached 0.
    s.MorphedOut = FMorphing && FHasRecord && Enabled() && MorphRunning() && FMorphFactor <= 0;
    return ChooseButtonLook(s);
}

void TskSkinButton::Paint()
{
    if (Width() < 1 || Height() < 1)
        return;
    LookUpSkinEntry();
    // Buttons without a button record paint as a plain custom control.
    if (FIndex < 0 || !FHasRecord) {
        TskSkinCustomControl::Paint();
        return;
    }
    const TSkButtonLook look = CurrentLook();
    const TRect source = look == TSkButtonLook::Disabled ? FDisabledRect
                         : look == TSkButtonLook::Down   ? FDownRect
                         : look == TSkButtonLook::Active ? FActiveRect
                                                         : FSkinRect;
    TBitmap picture(Width(), Height());
    // The down state is never morphed; an empty morph result falls back to the skin picture for
    // the chosen state.
    const TSkBitmap morphed = look == TSkButtonLook::Down ? TSkBitmap() : MorphedPicture();
    AssignSkBitmap(picture, morphed.Empty() ? SkinPicture(source) : morphed);
    const bool down = look == TSkButtonLook::Down;
    // Active and down both pass as active, so the font colour matches the lit picture.
    DrawGlyphAndCaption(picture, ContentRect(), down || look == TSkButtonLook::Active, down);
    if (FAlphaBlend && HandleAllocated())
        BlendOverBackground(FHandle, picture, FAlphaBlendValue);
    Canvas().Draw(0, 0, picture);
}

void TskSkinButton::DrawGlyphAndCaption(TBitmap& b, const TRect& r, bool active, bool down)
{
    TCanvas& c = b.Canvas();
    // The skin font is used when UseSkinFont is set and a record exists; otherwise the default
    // font, grey when disabled.
    if (UseSkinFont && FHasRecord)
        SetFontFromSkin(c.Font(), FFont, FDefaultFont, ButtonFontColor(FColors, Enabled(), active, down));
    else {
        c.Font().Assign(FDefaultFont);
        if (!Enabled())
            c.Font().SetColor(clBtnShadow);
    }
    // The glyph strip holds NumGlyphs frames side by side, taken as at least 1. A strip 64 wide
    // with 4 glyphs gives frames 16 wide.
    const int n = std::max(1, NumGlyphs);
    const int gw = FGlyph.Empty() ? 0 : FGlyph.Width() / n, gh = FGlyph.Empty() ? 0 : FGlyph.Height();
    TRect measure{0, 0, 0, 0};
    const std::string text = Caption();
    if (!text.empty())
        c.DrawText(text, measure, DT_CALCRECT | DT_SINGLELINE);
    const TSkContentPlace at =
        PlaceGlyphAndCaption(r, Layout, Margin, Spacing, gw, gh, measure.Width(), measure.Height(), down);
    // The glyph is drawn on a TSkBitmap copy of the face, which is then written back.
    if (gw > 0) {
        TSkBitmap face = SkBitmapFromBitmap(b);
        TSkCanvas sc(face);
        DrawGlyphFrame(sc, at.Glyph.X, at.Glyph.Y, ButtonGlyphNumber(n, Enabled(), FMouseIn, FDown), n,
                       SkBitmapFromBitmap(FGlyph));
        AssignSkBitmap(b, face);
    }
    if (!text.empty()) {
        c.Brush().SetStyle(bsClear);
        // The measured box is widened by one pixel on each side and the text is centred inside it.
        TRect t{at.Text.X - 1, at.Text.Y, at.Text.X + measure.Width() + 1, at.Text.Y + measure.Height()};
        c.DrawText(text, t, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    }
}

void TskSkinButton::DrawDefaultLook(TBitmap& b)
{
    TCanvas& c = b.Canvas();
    const TRect all = Rect(0, 0, b.Width(), b.Height());
    const TSkButtonLook look = CurrentLook();
    const bool pressed = look == TSkButtonLook::Down;
    const bool lit = look == TSkButtonLook::Active;
    // The fill depends on the look: one colour pressed, another lit, and the button face
    // otherwise.
    c.Brush().SetColor(pressed ? static_cast<TColor>(11899781) : lit ? static_cast<TColor>(13811126) : clBtnFace);
    c.FillRect(all);
    c.Brush().SetColor(pressed || lit ? kNavy : clBtnShadow);
    c.FrameRect(all);
    c.Brush().SetStyle(bsClear);
    DrawGlyphAndCaption(b, ClientRect(), lit || pressed, pressed);
}

void TskSkinButton::ButtonClick()
{
    // Only a focusable button hands its ModalResult to the form that contains it.
    if (FCanFocused)
        if (TForm* form = ParentForm(); form && form != static_cast<TControl*>(this))
            form->SetModalResult(ModalResult);
    Click();
}

// A button of a group shows the action's Checked as Down.
void TskSkinButton::ActionChange(const TAction& Action, TActionProperties Changed)
{
    TskSkinCustomControl::ActionChange(Action, Changed);
    // Only a grouped button follows the action's Checked state.
    if (Changed.Contains(apChecked) && InGroup())
        SetDown(Action.Checked());
}

bool TskSkinButton::ClickSurvives()
{
    // The watch reports whether the click handler freed the button. On false the callers return at
    // once, touching no member.
    TFreeWatch watch;
    watch.Watch(this);
    ButtonClick();
    return !watch.Gone(this);
}

void TskSkinButton::StartRepeat(bool on)
{
    if (!on) {
        // Resetting the pointer destroys the timer, which stops the repeat.
        FRepeatTimer.reset();
        return;
    }
    // Replacing the pointer destroys any earlier timer first. The interval is at least 1 ms, and
    // each tick is one click.
    FRepeatTimer = std::make_unique<TTimer>(nullptr);
    FRepeatTimer->SetInterval(static_cast<uint32_t>(std::max(1, RepeatInterval)));
    FRepeatTimer->OnTimer = [this](TObject*) { ButtonClick(); };
    FRepeatTimer->SetEnabled(true);
}

void TskSkinButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft && Enabled()) {
        // The press first takes focus. If SetFocus does not leave the button focused, only the
        // base handler runs and the press is dropped.
        if (FCanFocused && !Focused() && HandleAllocated()) {
            SetFocus();
            if (!Focused()) {
                TskSkinCustomControl::MouseDown(Button, Shift, X, Y);
                return;
            }
        }
        FMousePressed = true;
        // A button that is up goes down. Repeat mode starts its timer for a button outside a
        // group, and a grouped button clicks on the press.
        if (!FDown) {
            FMouseIn = true;
            SetDown(true);
            if (RepeatMode && !InGroup())
                StartRepeat(true);
            else if (InGroup() && !ClickSurvives())
                return;
        } else if (InGroup()) {
            // A grouped button pressed while already down remembers this, so the release can lift
            // it when AllowAllUp is set.
            FDownAtPress = true;
        }
        Invalidate();
    }
    TskSkinCustomControl::MouseDown(Button, Shift, X, Y);
}

void TskSkinButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft && FMousePressed) {
        FMousePressed = false;
        // Client coordinates: the release counts as inside only within 0 to Width-1 and 0 to
        // Height-1.
        const bool inside = X >= 0 && Y >= 0 && X < Width() && Y < Height();
        FMouseIn = inside;
        // A button outside a group always comes up and stops repeating, but clicks only when
        // released inside.
        if (!InGroup()) {
            SetDown(false);
            StartRepeat(false);
            if (inside && !ClickSurvives())
                return;
        } else if (AllowAllUp && FDownAtPress && inside) {
            SetDown(false);
            if (!ClickSurvives())
                return;
        }
        FDownAtPress = false;
        Invalidate();
    }
    TskSkinCustomControl::MouseUp(Button, Shift, X, Y);
}

void TskSkinButton::MouseMove(TShiftState Shift, int X, int Y)
{
    // During a press outside a group, moving off pauses the repeat and moving back resumes it,
    // with a repaint on each crossing.
    if (FMousePressed && !InGroup()) {
        const bool inside = X >= 0 && Y >= 0 && X < Width() && Y < Height();
        if (inside != FMouseIn) {
            FMouseIn = inside;
            if (RepeatMode)
                StartRepeat(inside);
            Invalidate();
        }
    }
    TskSkinCustomControl::MouseMove(Shift, X, Y);
}

void TskSkinButton::MouseEnter()
{
    FMouseIn = true;
    // Coming back over the button during a press restarts the repeat.
    if (FMousePressed && RepeatMode && !InGroup())
        StartRepeat(true);
    StartMorph();
    Invalidate();
    TskSkinCustomControl::MouseEnter();
}

void TskSkinButton::MouseLeave()
{
    // A default button that is not focused keeps FMouseIn and stays lit, matching CurrentLook.
    if (!(FCanFocused && FDefault && FActsAsDefault && !Focused()))
        FMouseIn = false;
    // Leaving during a press stops the repeat; MouseMove and MouseEnter restart it.
    if (FMousePressed)
        StartRepeat(false);
    StartMorph();
    Invalidate();
    TskSkinCustomControl::MouseLeave();
}

// Space and Enter press the button alone: with Alt they are the system's keys (Alt+Space
// opens the window menu).
void TskSkinButton::KeyDown(WORD& Key, TShiftState Shift)
{
    const bool presses = FCanFocused && !Shift.Contains(ssAlt);
    // Space puts the button down; repeat mode clicks at once, and otherwise KeyUp clicks. A held
    // Space that repeats finds FDown set and does nothing.
    if (presses && Key == VK_SPACE && !FDown) {
        SetDown(true);
        if (RepeatMode && !ClickSurvives())
            return;
    } else if (presses && Key == VK_RETURN) {
        if (!ClickSurvives())
            return;
    }
    TskSkinCustomControl::KeyDown(Key, Shift);
}

void TskSkinButton::KeyUp(WORD& Key, TShiftState Shift)
{
    // Only a button outside a group comes up and clicks on the Space release; a grouped button
    // stays down.
    if (FCanFocused && Key == VK_SPACE && FDown && !InGroup()) {
        SetDown(false);
        if (!ClickSurvives())
            return;
    }
    TskSkinCustomControl::KeyUp(Key, Shift);
}

void TskSkinButton::EnabledChanged()
{
    // A disabled or re-enabled button starts unhovered, with no running morph.
    FMouseIn = false;
    StopMorph();
    TskSkinCustomControl::EnabledChanged();
}

void TskSkinButton::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case WM_GETDLGCODE:
        // A focusable button asks for characters and announces itself as the default or a plain
        // push button; a grouped one asks for nothing.
        m.Result = FCanFocused ? DLGC_WANTCHARS | (FActsAsDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON) : 0;
        m.Handled = true;
        return;
    case CM_DIALOGKEY:
        // Enter clicks the default button only when the focus is not on a push button, since that
        // button takes Enter itself. Escape clicks a Cancel button only with no shift key down.
        if ((m.WParam == VK_RETURN && FDefault && Enabled() && !IsPushButtonWindow(GetFocus())) ||
            (m.WParam == VK_ESCAPE && Cancel && FCanFocused && KeyboardShiftState().Empty() && CanFocus())) {
            ButtonClick();
            m.Result = 1;
        }
        // The message is marked handled even when the button does not answer it.
        m.Handled = true;
        return;
    case CM_DIALOGCHAR: {
        // Character codes below 256 are upper-cased before the accelerator comparison.
        const WPARAM key = m.WParam < 256 ? static_cast<WPARAM>(std::toupper(static_cast<int>(m.WParam))) : m.WParam;
        if (FCanFocused && CanFocus() && IsAccel(key, Caption())) {
            SetFocus();
            ButtonClick();
            m.Result = 1;
        }
        m.Handled = true;
        return;
    }
    case CM_FOCUSCHANGED: {
        // LParam carries the control that now has focus.
        auto* now = reinterpret_cast<TControl*>(m.LParam);
        // A focused push button, skinned or not, takes the default role from the others.
        auto* focused = dynamic_cast<TWinControl*>(now);
        const bool button = focused && focused->HandleAllocated() && IsPushButtonWindow(focused->Handle());
        // Focus moving to this button gives it the default role, and focus on another push button
        // takes the role away. Focus on anything else gives the role back to the button with
        // Default set.
        FActsAsDefault = button ? now == this : FDefault;
        Invalidate();
        m.Handled = true;
        return;
    }
    case WM_SETFOCUS: {
        TFreeWatch watch;   // OnEnter may free the button
        watch.Watch(this);
        TskSkinCustomControl::WndProc(m);
        if (watch.Gone(this))
            return;
        StartMorph();
        Invalidate();
        return;
    }
    case WM_KILLFOCUS: {
        TFreeWatch watch;   // OnExit may free the button
        watch.Watch(this);
        TskSkinCustomControl::WndProc(m);
        if (watch.Gone(this))
            return;
        // Losing focus ends any press: the repeat stops, and a button outside a group comes up,
        // through FDown directly.
        StartRepeat(false);
        FMousePressed = false;
        if (!InGroup())
            FDown = false;
        StartMorph();
        Invalidate();
        return;
    }
    // A new caption is repainted.
    case WM_SETTEXT:
        TskSkinCustomControl::WndProc(m);
        Invalidate();
        return;
    case WM_LBUTTONUP: {
        // The release gives the capture back before MouseUp: that is no lost capture. The
        // click it makes may free the button.
        TFreeWatch watch;
        watch.Watch(this);
        // Tells WM_CAPTURECHANGED during the release not to cancel the press.
        FReleasing = true;
        try {
            TskSkinCustomControl::WndProc(m);
        } catch (...) {
            if (!watch.Gone(this))
                FReleasing = false;
            throw;
        }
        if (!watch.Gone(this))
            FReleasing = false;
        return;
    }
    case WM_CAPTURECHANGED:
        TskSkinCustomControl::WndProc(m);
        // A capture lost in the middle of a press, other than by this release, lifts the button
        // without a click.
        if (FMousePressed && !FReleasing)
            CancelPress();
        return;
    default:
        TskSkinCustomControl::WndProc(m);
    }
}

// A drag (or dock drag) that starts from the button takes the rest of the press: the
// button comes up, and its repeat stops.
void TskSkinButton::DoStartDrag()
{
    if (FMousePressed)
        CancelPress();
    TskSkinCustomControl::DoStartDrag();
}

void TskSkinButton::DoStartDock()
{
    if (FMousePressed)
        CancelPress();
    TskSkinCustomControl::DoStartDock();
}

// The capture went elsewhere during a press: the button comes up without a click.
void TskSkinButton::CancelPress()
{
    FMousePressed = false;
    FDownAtPress = false;
    StartRepeat(false);
    // A grouped button keeps its down state, since that state is its selection.
    if (!InGroup())
        SetDown(false);
    Invalidate();
}

//--- TskSkinPanel

TskSkinPanel::TskSkinPanel(TComponent* AOwner) : TskSkinCustomControl(AOwner)
{
    FSkinDataName = "panel";
    TControl::SetBounds(0, 0, 150, 150);
}

void TskSkinPanel::CreateParams(TCreateParams& p)
{
    TskSkinCustomControl::CreateParams(p);
    // Removes CS_HREDRAW and CS_VREDRAW, so a change of width or height does not force a repaint
    // of the whole panel.
    p.ClassStyle &= ~static_cast<UINT>(CS_HREDRAW | CS_VREDRAW);
}

void TskSkinPanel::SetDefaultCaptionHeight(int value)
{
    FDefaultCaptionHeight = value;
    Invalidate();
}

void TskSkinPanel::SetCaptionMode(bool value)
{
    // The caption changes the client rectangle in AdjustClientRect, so the children are aligned
    // again.
    FCaptionMode = value;
    AlignControls();
    Invalidate();
}

void TskSkinPanel::SetAlphaBlend(bool value)
{
    TskSkinCustomControl::SetAlphaBlend(value);
    // The children are repainted along with the panel.
    for (int i = 0; i < ControlCount(); ++i)
        Controls(i)->Invalidate();
}

void TskSkinPanel::SetAlphaBlendValue(BYTE value)
{
    TskSkinCustomControl::SetAlphaBlendValue(value);
    for (int i = 0; i < ControlCount(); ++i)
        Controls(i)->Invalidate();
}

void TskSkinPanel::LookUpSkinEntry()
{
    TskSkinCustomControl::LookUpSkinEntry();
    FHasRecord = false;
    FBGPictureIndex = -1;
    if (FIndex < 0)
        return;
    const auto* rec = dynamic_cast<const TskDataSkinPanelControl*>(FSD->CtrlList[static_cast<size_t>(FIndex)].get());
    if (!rec)
        return;
    FHasRecord = true;
    FBGPictureIndex = rec->BGPictureIndex;
    FCaptionSkinRect = rec->CaptionRect;
    FAlignment = rec->Alignment;
    FFont = rec->Font;
    FCheckRect = rec->CheckImageRect;
    FUnCheckRect = rec->UnCheckImageRect;
}

void TskSkinPanel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TskSkinCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TskSkinPanel::AdjustClientRect(TRect& r) const
{
    // Without a panel record, a border takes one pixel on each side and caption mode takes the
    // caption height from the top. A 150 x 150 raised panel with a 20-pixel caption gives {1, 21,
    // 149, 149}.
    if (FIndex < 0 || !FHasRecord) {
        if (BorderStyle != TskSkinBorderStyle::bvNone)
            r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
        if (FCaptionMode)
            r.Top += FDefaultCaptionHeight;
        return;
    }
    // A skinned panel uses the client rectangle of its current frame.
    r = FNewFrame.ClientRect;
}

void TskSkinPanel::ChangeSkin()
{
    TskSkinCustomControl::ChangeSkin();
    // A rolled-up panel keeps only the part outside the client area, or the default caption height
    // plus 1. The base TControl::SetBounds is used, so no skin sizing runs.
    if (FRollUpState && RollUpMode) {
        const int h = FIndex >= 0 ? Height() - FNewFrame.ClientRect.Height() : FDefaultCaptionHeight + 1;
        TControl::SetBounds(Left(), Top(), Width(), h);
    } else {
        AlignControls();
    }
}

TRect TskSkinPanel::CaptionRect() const
{
    // A skin without a caption rectangle gives a null rectangle, so no caption is drawn or
    // clicked.
    if (FIndex >= 0 && FHasRecord)
        return IsNullRect(FCaptionSkinRect) ? TRect{} : MapRect(FCaptionSkinRect);
    return {1, 1, Width() - 1, FDefaultCaptionHeight};
}

void TskSkinPanel::Paint()
{
    if (Width() < 1 || Height() < 1)
        return;
    LookUpSkinEntry();
    // A background picture is tiled from the top-left corner, and the last row and column are
    // clipped. If that picture is missing or empty, a blank bitmap is drawn; this path never
    // blends.
    if (FHasRecord && FBGPictureIndex != -1) {
        TBitmap picture(Width(), Height());
        if (const TSkBitmap* bg = FSD->ActivePicture(FBGPictureIndex); bg && !bg->Empty()) {
            TSkBitmap face(Width(), Height());
            TSkCanvas sc(face);
            for (int y = 0; y < Height(); y += bg->Height())
                for (int x = 0; x < Width(); x += bg->Width())
                    sc.Draw(x, y, *bg);
            AssignSkBitmap(picture, face);
        }
        Canvas().Draw(0, 0, picture);
        return;
    }
    TskSkinCustomControl::Paint();
}

void TskSkinPanel::DrawSkinnedLook(TBitmap& b)
{
    if (!FHasRecord) {
        TskSkinCustomControl::DrawSkinnedLook(b);
        return;
    }
    // A borderless panel in resize mode 1 without a caption tiles only the skin's client part
    // across the whole panel, leaving out the frame.
    if (BorderStyle == TskSkinBorderStyle::bvNone && FResizeMode == 1 && !FCaptionMode) {
        TSkBitmap face(Width(), Height());
        if (FPicture) {
            // Turns the frame's client rectangle, which is relative to the skin rectangle, into
            // picture coordinates. A skin rectangle at (10, 20) with a client rectangle {4, 4, 30,
            // 30} gives {14, 24, 40, 50}.
            const TRect cl{FSkinRect.Left + FFrame.ClientRect.Left, FSkinRect.Top + FFrame.ClientRect.Top,
                           FSkinRect.Left + FFrame.ClientRect.Right, FSkinRect.Top + FFrame.ClientRect.Bottom};
            const TSkBitmap part = CopyBitmapRect(*FPicture, cl);
            TSkCanvas sc(face);
            if (!part.Empty())
                for (int y = 0; y < Height(); y += part.Height())
                    for (int x = 0; x < Width(); x += part.Width())
                        sc.Draw(x, y, part);
        }
        AssignSkBitmap(b, face);
        return;
    }
    TskSkinCustomControl::DrawSkinnedLook(b);
    const TRect r = CaptionRect();
    // The caption is drawn only with text and a caption rectangle.
    if (!Caption().empty() && !IsNullRect(r))
        DrawCaption(b, r, false);
}

void TskSkinPanel::DrawDefaultLook(TBitmap& b)
{
    TskSkinCustomControl::DrawDefaultLook(b);
    TCanvas& c = b.Canvas();
    TRect r = Rect(0, 0, b.Width(), b.Height());
    switch (BorderStyle) {
    case TskSkinBorderStyle::bvFrame:
        c.Brush().SetColor(clBtnShadow);
        c.FrameRect(r);
        break;
    case TskSkinBorderStyle::bvRaised:
        c.Frame3D(r, clBtnHighlight, clBtnShadow, 1);
        break;
    case TskSkinBorderStyle::bvLowered:
        c.Frame3D(r, clBtnShadow, clBtnHighlight, 1);
        break;
    case TskSkinBorderStyle::bvNone:
        break;
    }
    if (!FCaptionMode)
        return;
    // The caption bar fills the full width without a border and sits inside the 1-pixel border
    // otherwise.
    TRect bar = BorderStyle == TskSkinBorderStyle::bvNone ? TRect{0, 0, Width(), FDefaultCaptionHeight}
                                                          : TRect{1, 1, Width() - 1, FDefaultCaptionHeight};
    TRect frame = bar;
    c.Frame3D(frame, clBtnHighlight, clBtnShadow, 1);
    c.Frame3D(frame, clBtnHighlight, clBtnShadow, 1);
    if (CheckedMode) {
        // A 14 x 14 box at x 5 to 19, centred in the bar: with a bar height of 20 it spans y 3 to
        // 17.
        const TRect box{5, bar.Top + (bar.Height() - 14) / 2, 19, bar.Top + (bar.Height() - 14) / 2 + 14};
        c.Brush().SetColor(clWindow);
        c.FillRect(box);
        c.Brush().SetColor(clBtnShadow);
        c.FrameRect(box);
        if (FChecked) {
            TSkBitmap face = SkBitmapFromBitmap(b);
            TSkCanvas sc(face);
            DrawCheckImage(sc, box.Left + 3, box.Top + 3, 0);
            AssignSkBitmap(b, face);
        }
    }
    DrawCaption(b, bar, true);
}

void TskSkinPanel::DrawCaption(TBitmap& b, const TRect& area, bool defaultLook)
{
    TCanvas& c = b.Canvas();
    TRect r = area;
    const int color = defaultLook ? ColorToRGB(FDefaultFont.Color()) : FFont.Color;
    // Roll-up mode keeps 10 pixels at the right, or 12 when skinned, for an arrow that points down
    // while rolled up and up otherwise.
    if (RollUpMode) {
        r.Right -= defaultLook ? 10 : 12;
        TSkBitmap face = SkBitmapFromBitmap(b);
        TSkCanvas sc(face);
        DrawArrowImage(sc, {r.Right, r.Top, r.Right + 10, r.Bottom}, color,
                       FRollUpState ? TArrowKind::akDown : TArrowKind::akUp);
        AssignSkBitmap(b, face);
    }
    if (defaultLook) {
        c.Font().Assign(FDefaultFont);
        // In the plain look the text starts after the check box, 22 pixels in, or 2 pixels in
        // without one.
        r.Left += CheckedMode ? 22 : 2;
    } else {
        if (UseSkinFont)
            SetFontFromSkin(c.Font(), FFont, FDefaultFont, FFont.Color);
        else {
            c.Font().Assign(FDefaultFont);
            c.Font().SetColor(static_cast<TColor>(FFont.Color));
        }
        // A skinned check image comes from the skin picture, centred vertically, and moves the
        // text 2 pixels past its width.
        if (CheckedMode) {
            const TRect src = FChecked ? FCheckRect : FUnCheckRect;
            if (FPicture && !IsNullRect(src)) {
                TSkBitmap face = SkBitmapFromBitmap(b);
                TSkCanvas(face).DrawTransparent(r.Left, r.Top + (r.Height() - src.Height()) / 2,
                                                CopyBitmapRect(*FPicture, src));
                AssignSkBitmap(b, face);
                r.Left += src.Width() + 2;
            }
        }
    }
    const std::string text = Caption();
    const int n = std::max(1, NumGlyphs);
    const int gw = FGlyph.Empty() ? 0 : FGlyph.Width() / n, gh = FGlyph.Empty() ? 0 : FGlyph.Height();
    TRect measure{0, 0, 0, 0};
    c.DrawText(text, measure, DT_CALCRECT | DT_SINGLELINE);
    // The width of the glyph, spacing and text together is used for alignment.
    const int content = gw + (gw > 0 ? Spacing : 0) + measure.Width();
    const bool left = defaultLook ? DefaultAlignment == taLeftJustify : FAlignment == TSkAlignment::taLeftJustify;
    const bool right = defaultLook ? DefaultAlignment == taRightJustify : FAlignment == TSkAlignment::taRightJustify;
    // Centred example: r.Left 2, r.Width 100 and content 40 give x = 2 + 30 = 32.
    int x = left ? r.Left : right ? r.Right - content : r.Left + (r.Width() - content) / 2;
    if (gw > 0) {
        TSkBitmap face = SkBitmapFromBitmap(b);
        TSkCanvas sc(face);
        // The second glyph frame shows while disabled, when the strip has at least two frames.
        DrawGlyphFrame(sc, x, r.Top + (r.Height() - gh) / 2, !Enabled() && n >= 2 ? 2 : 1, n,
                       SkBitmapFromBitmap(FGlyph));
        AssignSkBitmap(b, face);
        x += gw + Spacing;
    }
    c.Brush().SetStyle(bsClear);
    TRect t{x, r.Top, r.Right, r.Bottom};
    c.DrawText(text, t, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void TskSkinPanel::SetChecked(bool value)
{
    if (FChecked == value)
        return;
    FChecked = value;
    if (CheckedMode) {
        Invalidate();
        // With AutoEnabledControls, checking enables every child and unchecking disables every
        // child.
        if (AutoEnabledControls)
            for (int i = 0; i < ControlCount(); ++i)
                Controls(i)->SetEnabled(value);
    }
    // OnChecked fires on each change of the value, in or out of CheckedMode.
    if (TNotifyEvent h = OnChecked)
        h(this);
}

void TskSkinPanel::SetRollUpState(bool value)
{
    if (!RollUpMode || FRollUpState == value)
        return;
    FRollUpState = value;
    if (value) {
        // The full height is kept so that unrolling can restore it.
        RealHeight = Height();
        ForgetHiddenChildren();
        // Only children visible now are hidden and remembered, so unrolling shows exactly those.
        for (int i = 0; i < ControlCount(); ++i)
            if (TControl* c = Controls(i); c->Visible()) {
                FHiddenChildren.push_back(c);
                c->FreeNotification(this);   // a child freed meanwhile leaves the list
                c->SetVisible(false);
            }
        // The collapsed height keeps the frame around the client area, or the default caption
        // height plus 1.
        const int h = FIndex >= 0 && FHasRecord ? Height() - FNewFrame.ClientRect.Height() : FDefaultCaptionHeight + 1;
        TskSkinCustomControl::SetBounds(Left(), Top(), Width(), h);
    } else {
        TskSkinCustomControl::SetBounds(Left(), Top(), Width(), RealHeight);
        RealHeight = -1;
        // Copies the list first, because ForgetHiddenChildren clears it before the children are
        // shown.
        const std::vector<TControl*> children = FHiddenChildren;
        ForgetHiddenChildren();
        for (TControl* c : children)
            c->SetVisible(true);
    }
    Invalidate();
}

void TskSkinPanel::ForgetHiddenChildren()
{
    for (TControl* c : FHiddenChildren)
        RemoveFreeNotification(c);
    FHiddenChildren.clear();
}

void TskSkinPanel::Notification(TComponent* AComponent, TOperation Operation)
{
    TskSkinCustomControl::Notification(AComponent, Operation);
    // A freed component is dropped from the hidden list, so unrolling never touches it.
    if (Operation == TOperation::opRemove)
        std::erase(FHiddenChildren, AComponent);
}

void TskSkinPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // A left-button release inside the caption toggles the check, the roll-up, or both.
    if (Button == mbLeft && FCaptionMode && PointInSkinRect(CaptionRect(), {X, Y}) && !IsNullRect(CaptionRect())) {
        if (CheckedMode)
            SetChecked(!FChecked);
        if (RollUpMode)
            SetRollUpState(!FRollUpState);
    }
    TskSkinCustomControl::MouseUp(Button, Shift, X, Y);
}

void TskSkinPanel::TextChanged()
{
    // The caption text is drawn only in caption mode, so only then does a change repaint.
    if (FCaptionMode)
        Invalidate();
}

void TskSkinPanel::WndProc(TMessage& m)
{
    TskSkinCustomControl::WndProc(m);
}

TskSkinGroupBox::TskSkinGroupBox(TComponent* AOwner) : TskSkinPanel(AOwner)
{
    FSkinDataName = "groupbox";
    // A group box always starts with the caption bar on.
    SetCaptionMode(true);
}

// Visits every descendant, including the children of skin controls. It re-skins, or forgets the
// entry of, each skin control whose store is the given one or unset.
void WalkSkinControls(TWinControl* parent, TskSkinData* store, bool changed)
{
    if (!parent)
        return;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (auto* s = dynamic_cast<TskSkinControl*>(c); s && (!s->SkinData() || s->SkinData() == store))
            changed ? s->ChangeSkin() : s->ForgetSkinEntry();
        if (auto* w = dynamic_cast<TWinControl*>(c))
            WalkSkinControls(w, store, changed);
    }
}
