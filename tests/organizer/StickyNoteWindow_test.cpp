// The sticky notes and their records manager on a private data file under Wine: typing
// saves the note's GBK file and row, a reopened note finds its text, a failing save keeps
// the old file and is reported once, clearing touches only the note's own file, a chosen
// file lands in the note's file, a never-used note shows today, a date typed alone is
// kept, the date line shows its date whole when it widens, and a slot the manager marks
// free is closed by the clock window's timer. With real input: keys typed after the date
// picker, the menu, a question box or a note the timer shows stay in the note, and a
// docked note stays out while its menu or box is under the mouse. With VORPEN_SHOT_DIR
// set, two notes side by side and the manager are saved as BMPs.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "../app/DataModule.h"
#include "WinShot.h"
#include "app/core/dbware.h"
#include "app/win/Main.h"
#include "framework/base/FakeTimerService.h"
#include "framework/rtl/Encoding.h"
#include "framework/rtl/FileUtils.h"
#include "framework/win/Application.h"
#include "framework/win/Dialogs.h"
#include "framework/win/FileDialogs.h"
#include "framework/win/WinUtil.h"
#include "organizer/win/bqcx.h"
#include "organizer/win/FloatingWindow.h"
#include "organizer/win/bqr.h"
#include "tests/framework/RealInput.h"

namespace {

const TDateTime kNow = EncodeDateTime(2026, 3, 10, 9, 30, 0, 0);   // a Tuesday

// Keys as the keyboard sends them: Enter and Backspace come as a key press and a character.
void Type(TNoteForm& note, const std::u16string& text)
{
    HWND h = note.NoteMemo1Control->Handle();
    for (char16_t c : text) {
        if (c == u'\r')
            SendMessageW(h, WM_KEYDOWN, VK_RETURN, 0);
        else if (c == u'\b')
            SendMessageW(h, WM_KEYDOWN, VK_BACK, 0);
        SendMessageW(h, WM_CHAR, c, 0);
    }
}

class StickyNotes : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        oldTimers = &CurrentTimerService();
        SetTimerService(&timers);
        SetExeFolder(data.File.Folder());
        SetClockSource([] { return kNow; });
    }
    void TearDown() override
    {
        for (TForm* f : forms)
            delete f;
        Application->ProcessMessages();
        SetClockSource(nullptr);
        SetExeFolder("");
        SetTimerService(oldTimers);
    }
    template <class T>
    T* Make()
    {
        T* f = NewForm<T>(nullptr);
        forms.push_back(f);
        return f;
    }
    void Drop(TForm* f)
    {
        std::erase(forms, f);
        delete f;
    }
    std::string FileOf(int iid) const { return NoteFilePath(data.File.Folder(), iid); }
    std::string Row(const std::string& field, int slot)
    {
        return data.Value("select " + field + " from sz_bqb where bz='便签" + std::to_string(slot) + "位置'");
    }

    FakeTimerService timers;
    TimerService* oldTimers = nullptr;
    DataModule data;
    MessageBoxRecorder boxes;
    std::vector<TForm*> forms;
};

TEST_F(StickyNotes, TypingSavesTheGbkFileAndRowAndAReopenedNoteFindsItsText)
{
    TFormbqr3* note = Make<TFormbqr3>();
    note->Show();
    EXPECT_EQ(NoteForms[2], note);
    EXPECT_EQ(note->N5->Caption(), "清除此便签内容");
    Type(*note, u"记事a");
    const std::string path = FileOf(3);
    EXPECT_EQ(ReadFileBytes(path), Utf8ToGbk("记事a"));
    Type(*note, u"\rb");
    EXPECT_EQ(ReadFileBytes(path), Utf8ToGbk("记事a\r\nb"));
    EXPECT_EQ(Row("qyzt", 3), "1");
    EXPECT_EQ(Row("strpath", 3), path);
    EXPECT_EQ(Row("rq", 3), "2026-03-10");

    // Emptying the note leaves the file with its last text.
    SendMessageW(note->NoteMemo1Control->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    Type(*note, u"\b");
    EXPECT_EQ(ReadFileBytes(path), Utf8ToGbk("记事a\r\nb"));

    note->Close();
    Drop(note);
    note = Make<TFormbqr3>();
    note->Show();
    EXPECT_EQ(NoteMemoText(note->NoteMemo1), Utf8ToGbk("记事a\r\nb"));
    EXPECT_EQ(note->Edit1->Text(), "2026-03-10");
    EXPECT_EQ(note->Label1->Caption(), "周二");
    EXPECT_TRUE(boxes.Calls.empty());
}

TEST_F(StickyNotes, AFailingSaveKeepsTheOldFileAndIsReportedOncePerRun)
{
    TFormbqr3* note = Make<TFormbqr3>();
    note->Show();
    Type(*note, u"old");
    const std::string path = FileOf(3);
    // A folder where the save writes its temporary file makes every save fail.
    const std::wstring blocker = Wide(path + ".tmp");
    ASSERT_TRUE(CreateDirectoryW(blocker.c_str(), nullptr));
    Type(*note, u"xyz");
    EXPECT_EQ(ReadFileBytes(path), "old");
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_NE(boxes.Calls[0].Text.find("便签3"), std::string::npos);

    note->N2->Click();   // asked for: reported again
    EXPECT_EQ(boxes.Calls.size(), 2u);
    RemoveDirectoryW(blocker.c_str());
    Type(*note, u"!");
    EXPECT_EQ(ReadFileBytes(path), "oldxyz!");
}

TEST_F(StickyNotes, ClearingEmptiesOnlyTheNotesOwnFileAndAChosenFileLandsInIt)
{
    TFormbqr3* three = Make<TFormbqr3>();
    TFormbqr5* five = Make<TFormbqr5>();
    three->Show();
    five->Show();
    Type(*three, u"three");
    Type(*five, u"five");

    boxes.Answer = IDNO;
    five->N5->Click();
    EXPECT_EQ(ReadFileBytes(FileOf(5)), "five");
    boxes.Answer = IDYES;
    five->N5->Click();
    EXPECT_EQ(ReadFileBytes(FileOf(5)), "");
    EXPECT_EQ(ReadFileBytes(FileOf(3)), "three");
    EXPECT_EQ(boxes.Calls.back().Text, "您确定清空此便签内容吗？");

    const std::string chosen = data.File.PathOf("选择.txt");
    WriteFileBytes(chosen, Utf8ToGbk("甲\r\n乙"));
    FileDialogRecorder dialogs;
    dialogs.Answer = chosen;
    five->N1->Click();
    EXPECT_EQ(dialogs.Calls.at(0).Filter, "文本文件|*.txt|所有文件|*.*");
    EXPECT_EQ(ReadFileBytes(FileOf(5)), Utf8ToGbk("甲\r\n乙"));
    EXPECT_EQ(ReadFileBytes(chosen), Utf8ToGbk("甲\r\n乙"));
    EXPECT_EQ(Row("qyzt", 5), "1");
}

// A free slot is shipped without a date, and an empty text is none either (not day zero):
// the note shows today. Showing it stores nothing, also for a note in use.
TEST_F(StickyNotes, ANeverUsedNoteShowsTodayAndAnEmptyEditor)
{
    EXPECT_EQ(data.Value("select count(*) from sz_bqb where rq is not null"), "0");
    TFormbqr7* note = Make<TFormbqr7>();
    for (const std::string stored : {"rq", "''"}) {
        data.Exec("update sz_bqb set qyzt='1', rq=" + stored + " where bz='便签7位置'");
        note->Show();
        EXPECT_EQ(note->Edit1->Text(), "2026-03-10") << stored;
        EXPECT_EQ(note->Label1->Caption(), "周二") << stored;
        EXPECT_EQ(data.Value("select ifnull(rq, 'NULL') from sz_bqb where bz='便签7位置'"), stored == "rq" ? "NULL" : "")
            << stored;
        note->Close();
    }
    EXPECT_TRUE(boxes.Calls.empty());
    data.Exec("update sz_bqb set qyzt='0' where bz='便签7位置'");
    note->Show();
    EXPECT_EQ(NoteMemoText(note->NoteMemo1), "");
    note->Edit1->SetText("2024-06-01");
    EXPECT_EQ(note->Label1->Caption(), "周六");

    // A date with a time shows whole in the narrowest note, up to the weekday; while it is
    // edited the "..." button sits between the two.
    note->Edit1->SetText("2026-12-28 23:58:58");
    EXPECT_EQ(note->Label1->Caption(), "周一");
    const auto shownWidth = [&] {
        HWND edit = note->Edit1->Handle();
        RECT r{};
        SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
        HDC dc = GetDC(edit);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
        SIZE text{};
        GetTextExtentPoint32W(dc, L"2026-12-28 23:58:58", 19, &text);
        SelectObject(dc, old);
        ReleaseDC(edit, dc);
        return int(r.right - r.left) - int(text.cx);
    };
    EXPECT_GE(shownWidth(), 0);
    EXPECT_LE(note->Edit1->Left() + note->Edit1->Width(), note->Label1->Left());
    note->Edit1->SetFocus();
    ASSERT_TRUE(note->BitBtn1->Visible());
    EXPECT_LE(note->Edit1->Left() + note->Edit1->Width(), note->BitBtn1->Left());
    EXPECT_LE(note->BitBtn1->Left() + note->BitBtn1->Width(), note->Label1->Left());
    note->NoteMemo1Control->SetFocus();
    EXPECT_FALSE(note->BitBtn1->Visible());
    EXPECT_GE(shownWidth(), 0);
    SaveShot(*note, "note-date-with-time");
    note->Edit1->SetText("");
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].Text, "日期不能为空！");
    Type(*note, u"x");   // an empty date line becomes today on save
    EXPECT_EQ(note->Edit1->Text(), "2026-03-10");
    EXPECT_EQ(Row("rq", 7), "2026-03-10");
}

// Real input on a note at (100, 100), in front.
class StickyNoteInput : public StickyNotes {
protected:
    void Place(TNoteForm& note)
    {
        note.Show();
        note.SetBounds(100, 100, note.Width(), note.Height());
        SetForegroundWindow(note.Handle());
        Application->ProcessMessages();
    }
    bool ClickOn(TWinControl* c, TPoint at)
    {
        return input.MoveTo(c->ClientToScreen(at)) && input.Button(MOUSEEVENTF_LEFTDOWN, WM_LBUTTONDOWN) &&
               input.Button(MOUSEEVENTF_LEFTUP, WM_LBUTTONUP);
    }
    // The first character the date line shows.
    static int FirstShown(TNoteForm& note)
    {
        return int(SendMessageW(note.Edit1->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0));
    }
    TRealInput input;
};

// A date typed alone (the text not changed) is kept as the save keeps it when the note is
// in use: the note loaded again finds it. A line that does not read stores nothing, nor
// does a note whose slot is free.
TEST_F(StickyNoteInput, ADateTypedAloneIsKeptForANoteInUse)
{
    data.Exec("update sz_bqb set rq='2026-03-09', qyzt='1' where bz='便签4位置'");
    data.Exec("update sz_bqb set rq='2026-03-09', qyzt='0' where bz='便签5位置'");
    const auto type = [&](TNoteForm& note, std::initializer_list<WORD> keys, const std::string& shown) {
        for (WORD k : keys)
            EXPECT_TRUE(input.Key(k)) << k;
        EXPECT_TRUE(PumpUntil([&] { return note.Edit1->Text() == shown; })) << note.Edit1->Text();
    };
    TFormbqr4* note = Make<TFormbqr4>();
    Place(*note);
    ASSERT_TRUE(ClickOn(note->Edit1, {5, 5}));
    ASSERT_TRUE(note->Edit1->Focused());
    type(*note, {VK_END, VK_BACK}, "2026-03-0");
    EXPECT_EQ(Row("rq", 4), "2026-03-09");
    type(*note, {'7'}, "2026-03-07");
    EXPECT_EQ(Row("rq", 4), "2026-03-07");
    EXPECT_EQ(note->Label1->Caption(), "周六");
    type(*note, {'X'}, "2026-03-07x");
    EXPECT_EQ(Row("rq", 4), "2026-03-07");
    EXPECT_EQ(note->Label1->Caption(), "周二");   // today's
    type(*note, {VK_BACK}, "2026-03-07");
    EXPECT_EQ(NoteMemoText(note->NoteMemo1), "");
    EXPECT_EQ(Row("strpath", 4), "");
    note->Close();
    Drop(note);
    note = Make<TFormbqr4>();
    note->Show();
    EXPECT_EQ(note->Edit1->Text(), "2026-03-07");
    note->Close();

    TFormbqr5* free = Make<TFormbqr5>();
    Place(*free);
    ASSERT_TRUE(ClickOn(free->Edit1, {5, 5}));
    type(*free, {VK_END, VK_BACK, '7'}, "2026-03-07");
    EXPECT_EQ(Row("rq", 5), "2026-03-09");
    EXPECT_EQ(Row("qyzt", 5), "0");
    EXPECT_TRUE(boxes.Calls.empty());
}

// The date line scrolled to the end of a date with a time while narrowed shows the date
// from its start when it widens again: the focus leaving for the text, or going on from
// the "..." button, which then hides.
TEST_F(StickyNoteInput, TheDateLineShowsItsDateWholeWhenItWidensAgain)
{
    data.Exec("update sz_bqb set rq='2026-12-28 23:58:58' where bz='便签7位置'");
    TFormbqr7* note = Make<TFormbqr7>();
    Place(*note);
    const int wide = note->Edit1->Width();
    for (const bool byTab : {false, true}) {
        SCOPED_TRACE(byTab ? "Tab, Tab" : "a click on the text");
        ASSERT_TRUE(ClickOn(note->Edit1, {5, 5}));
        ASSERT_TRUE(note->BitBtn1->Visible());
        ASSERT_TRUE(input.Key(VK_END));
        ASSERT_GT(FirstShown(*note), 0);   // the narrower line scrolls
        if (byTab) {
            ASSERT_TRUE(input.Key(VK_TAB));
            ASSERT_TRUE(note->BitBtn1->Focused());
            EXPECT_TRUE(note->BitBtn1->Visible());
            EXPECT_LT(note->Edit1->Width(), wide);
            ASSERT_TRUE(input.Key(VK_TAB));
            EXPECT_FALSE(note->BitBtn1->Focused());
            EXPECT_FALSE(note->Edit1->Focused());
        } else {
            ASSERT_TRUE(ClickOn(note->NoteMemo1Control, {60, 80}));
        }
        EXPECT_FALSE(note->BitBtn1->Visible());
        EXPECT_EQ(note->Edit1->Width(), wide);
        EXPECT_EQ(FirstShown(*note), 0);
    }
    EXPECT_EQ(note->Edit1->Text(), "2026-12-28 23:58:58");
    SaveShot(*note, "note-date-widened");
}

TEST_F(StickyNotes, ANoteWhoseRowIsMissingStillShowsEmptyAndSaysWhyOnce)
{
    data.Exec("delete from sz_bqb where bz='便签2位置'");
    TFormbqr2* note = Make<TFormbqr2>();
    note->Show();
    EXPECT_TRUE(note->Visible());
    EXPECT_TRUE(IsWindowVisible(note->Handle()));
    EXPECT_EQ(NoteMemoText(note->NoteMemo1), "");
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_NE(boxes.Calls[0].Text.find("便签2"), std::string::npos);
    note->Show();
    EXPECT_EQ(boxes.Calls.size(), 1u);
}

// A note whose load failed shows empty and read-only: what is typed, chosen or cleared there
// never overwrites the text its file still holds.
TEST_F(StickyNotes, ANoteWhoseLoadFailedKeepsTheTextOfItsFile)
{
    CreateDir(NoteFolder(data.File.Folder()));
    WriteFileBytes(FileOf(6), "kept");
    data.Exec("update sz_bqb set rq='不是日期' where bz='便签6位置'");
    TFormbqr6* note = Make<TFormbqr6>();
    note->Show();
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(NoteMemoText(note->NoteMemo1), "");
    Type(*note, u"new");
    EXPECT_EQ(NoteMemoText(note->NoteMemo1), "");   // nothing taken that could be lost
    EXPECT_EQ(ReadFileBytes(FileOf(6)), "kept");
    EXPECT_EQ(boxes.Calls.size(), 1u);
    boxes.Answer = IDYES;
    EXPECT_ANY_THROW(note->N5->Click());
    EXPECT_EQ(ReadFileBytes(FileOf(6)), "kept");
}

// Once the note reads again, the next key loads it before it is typed: the key lands in
// the note's own text and is saved with it.
TEST_F(StickyNotes, ANoteWhoseLoadFailedLoadsAtTheNextKeyAndKeepsWhatIsTypedThen)
{
    CreateDir(NoteFolder(data.File.Folder()));
    WriteFileBytes(FileOf(5), "kept");
    data.Exec("update sz_bqb set rq='不是日期' where bz='便签5位置'");
    TFormbqr5* note = Make<TFormbqr5>();
    note->Show();
    ASSERT_EQ(boxes.Calls.size(), 1u);
    Type(*note, u"lost?");
    EXPECT_EQ(NoteMemoText(note->NoteMemo1), "");
    data.Exec("update sz_bqb set rq='2026-03-09' where bz='便签5位置'");
    Type(*note, u"A");
    EXPECT_EQ(NoteMemoText(note->NoteMemo1), "Akept");
    EXPECT_EQ(ReadFileBytes(FileOf(5)), "Akept");
    EXPECT_EQ(note->Edit1->Text(), "2026-03-09");
    EXPECT_EQ(boxes.Calls.size(), 1u);
}

// The key that loads the note was pressed at an empty page: a Delete takes nothing from the
// text that appears; the next one acts on it as usual.
TEST_F(StickyNotes, TheKeyThatLoadsANoteTakesNothingFromItsText)
{
    CreateDir(NoteFolder(data.File.Folder()));
    WriteFileBytes(FileOf(4), "kept");
    data.Exec("update sz_bqb set rq='不是日期' where bz='便签4位置'");
    TFormbqr4* note = Make<TFormbqr4>();
    note->Show();
    ASSERT_EQ(boxes.Calls.size(), 1u);
    data.Exec("update sz_bqb set rq='2026-03-09' where bz='便签4位置'");
    const HWND h = note->NoteMemo1Control->Handle();
    SendMessageW(h, WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(NoteMemoText(note->NoteMemo1), "kept");
    EXPECT_EQ(ReadFileBytes(FileOf(4)), "kept");
    SendMessageW(h, WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(NoteMemoText(note->NoteMemo1), "ept");
    EXPECT_EQ(ReadFileBytes(FileOf(4)), "ept");
    EXPECT_EQ(boxes.Calls.size(), 1u);
}

TEST_F(StickyNotes, AMovedProgramFolderFindsTheNoteInItsOwnFolder)
{
    CreateDir(NoteFolder(data.File.Folder()));
    WriteFileBytes(FileOf(6), "kept");
    data.Exec("update sz_bqb set strpath='C:\\gone\\bq\\6.txt' where bz='便签6位置'");
    TFormbqr6* note = Make<TFormbqr6>();
    note->Show();
    EXPECT_EQ(NoteMemoText(note->NoteMemo1), "kept");
}

// Resting the mouse on the title strip (its picture, date or weekday) or on the text shows
// the note's hint about the desktop edge.
TEST_F(StickyNotes, RestingOnTheStripOrTheTextShowsTheEdgeHint)
{
    TFormbqr1* note = Make<TFormbqr1>();
    note->Show();
    std::vector<std::string> shown;
    Application->OnShowHint = [&](std::string& hint, bool& canShow, THintInfo&) {
        shown.push_back(hint);
        canShow = false;
    };
    Application->SetShowHint(true);
    const std::pair<HWND, TPoint> rests[] = {
        {note->Panel2->Handle(), {note->Image1->Left() + 5, 10}}, {note->Panel2->Handle(), {note->Label1->Left() + 5, 15}},
        {note->Panel2->Handle(), {70, 3}}, {note->Edit1->Handle(), {5, 5}}, {note->NoteMemo1Control->Handle(), {60, 80}}};
    for (const auto& [window, at] : rests) {
        PostMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(at.X, at.Y));
        Application->ProcessMessages();
        timers.Advance(Application->HintPause + 10);
        PostMessageW(window, WM_LBUTTONDOWN, 0, MAKELPARAM(at.X, at.Y));   // hides it for the next rest
        Application->ProcessMessages();
    }
    Application->OnShowHint = nullptr;
    if (const char* dir = std::getenv("VORPEN_SHOT_DIR"); dir && *dir) {   // the hint as it shows, below the note
        note->SetBounds(100, 100, note->Width(), note->Height());
        SetCursorPos(160, 200);
        PostMessageW(note->NoteMemo1Control->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(60, 65));
        Application->ProcessMessages();
        timers.Advance(Application->HintPause + 10);
        PumpUntil([] { return false; }, 1000);
        SaveScreenArea({90, 90, 610, 430}, std::string(dir) + "\\note_hint.bmp");
        Application->CancelHint();
    }
    Application->SetShowHint(false);
    ASSERT_EQ(shown.size(), std::size(rests));
    for (const std::string& hint : shown)
        EXPECT_EQ(hint, "便签放在桌面的上边缘或右边缘会自动缩回，鼠标移到那里便签又会出来");
}

TEST_F(StickyNotes, TheManagerAndItsViewerOpenCentredOnTheScreen)
{
    for (TForm* f : {static_cast<TForm*>(Make<TFormbqcx>()), static_cast<TForm*>(Make<TFormxsbq>())}) {
        f->Show();
        EXPECT_NEAR(f->Left() + f->Width() / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1) << f->Name();
        EXPECT_NEAR(f->Top() + f->Height() / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1) << f->Name();
        f->Close();
    }
}

// The manager's "填写日期" shows a note's date and time in the program's formats, whole in
// its column inside the list view's padding of 5 px on either side of a label.
TEST_F(StickyNotes, TheManagerShowsADateAndTimeWhole)
{
    data.Exec("update sz_bqb set rq='2026-12-28 23:58:58' where bz='便签1位置'");
    data.Exec("update sz_bqb set rq='2026-03-09 08:05:00' where bz='便签2位置'");
    TFormbqcx* manager = Make<TFormbqcx>();
    manager->Show();
    SaveShot(*manager, "note-manager");
    ASSERT_EQ(manager->DBGrid1->Cells(1, 0), "2026-12-28 23:58:58");
    ASSERT_EQ(manager->DBGrid1->Cells(1, 1), "2026-03-09 8:05:00");
    const HWND grid = manager->DBGrid1->Handle();
    for (int row = 0; row < 2; ++row) {
        RECT cell{LVIR_LABEL, 1, 0, 0};
        SendMessageW(grid, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
        const std::wstring shown = Wide(manager->DBGrid1->Cells(1, row));
        const int text = int(SendMessageW(grid, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(shown.c_str())));
        ASSERT_GT(text, 0);
        EXPECT_LE(text + 2 * 5, cell.right - cell.left) << "text " << text << ", label " << cell.right - cell.left;
    }
}

// The manager's "显示内容" finds a moved note's file where the note window does.
TEST_F(StickyNotes, TheManagerShowsAMovedNoteFromItsOwnFolder)
{
    CreateDir(NoteFolder(data.File.Folder()));
    WriteFileBytes(FileOf(6), Utf8ToGbk("搬家后"));
    data.Exec("update sz_bqb set strpath='C:\\gone\\bq\\6.txt' where bz='便签6位置'");
    TFormxsbq* viewer = Make<TFormxsbq>();
    Formxsbq = viewer;
    TFormbqcx* manager = Make<TFormbqcx>();
    manager->Show();
    TADOQuery& list = *dbhouse->qbqcx;
    while (!list.Eof() && list.FieldByName("xsbz").AsString() != "便签6")
        list.Next();
    ASSERT_FALSE(list.Eof());
    boxes.Answer = IDYES;
    PostMessageW(viewer->Handle(), WM_CLOSE, 0, 0);
    manager->skSkinButton3->ButtonClick();
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(NoteMemoText(viewer->Memo1), Utf8ToGbk("搬家后"));
    manager->Close();
    Formxsbq = nullptr;
}

TEST_F(StickyNotes, ASlotTheManagerMarksFreeIsClosedByTheClocksTimer)
{
    TFmMain* clock = Make<TFmMain>();
    TFormbqr4* note = Make<TFormbqr4>();
    TFormxsbq* viewer = Make<TFormxsbq>();
    Formxsbq = viewer;
    TFormbqcx* manager = Make<TFormbqcx>();
    clock->NoteForms[3] = note;
    data.Exec("update sz_sfxsb set bqxsf='1'");
    data.Exec("update sz_bqb set qyzt='1' where bz='便签4位置'");
    clock->tbwlTimer(clock);
    EXPECT_TRUE(note->Visible());

    manager->Show();
    TADOQuery& list = *dbhouse->qbqcx;
    ASSERT_TRUE(list.Active());
    while (!list.Eof() && list.FieldByName("xsbz").AsString() != "便签4")
        list.Next();
    boxes.Answer = IDYES;
    manager->skSkinButton3->ButtonClick();   // no file yet: nothing is asked
    EXPECT_TRUE(boxes.Calls.empty());
    manager->skSkinButton1->ButtonClick();
    EXPECT_EQ(boxes.Calls.at(0).Text, "您确定标记便签名称为：便签4为不显示吗？");
    EXPECT_EQ(Row("qyzt", 4), "0");
    EXPECT_TRUE(list.Active());
    clock->tbwlTimer(clock);
    EXPECT_FALSE(note->Visible());
    SaveShot(*manager, "note_manager");

    // With a file the viewer shows it (closed here by a posted close).
    WriteFileBytes(FileOf(4), Utf8ToGbk("第四张便签\r\n第二行"));
    data.Exec("update sz_bqb set strpath='" + FileOf(4) + "' where bz='便签4位置'");
    manager->FormShow(manager);
    while (!list.Eof() && list.FieldByName("xsbz").AsString() != "便签4")
        list.Next();
    PostMessageW(viewer->Handle(), WM_CLOSE, 0, 0);
    manager->skSkinButton3->ButtonClick();
    EXPECT_EQ(boxes.Calls.back().Text, "您确定显示便签名称为：便签4内容吗？");
    EXPECT_EQ(NoteMemoText(viewer->Memo1), Utf8ToGbk("第四张便签\r\n第二行"));
    EXPECT_FALSE(viewer->Visible());
    viewer->Show();
    SaveShot(*viewer, "note_viewer");
    viewer->Close();
    manager->Close();
    EXPECT_FALSE(list.Active());
    Formxsbq = nullptr;
}

TEST_F(StickyNotes, TwoNotesSideBySide)
{
    Note1PosX = 40, Note1PosY = 60;
    Note2PosX = 260, Note2PosY = 60;
    TFormbqr1* one = Make<TFormbqr1>();
    TFormbqr2* two = Make<TFormbqr2>();
    one->Show();
    two->Show();
    one->SetBounds(40, 60, one->Width(), one->Height());
    two->SetBounds(260, 60, two->Width(), two->Height());
    Type(*one, u"买牛奶\r周五交房租\r给妈妈打电话");
    Type(*two, u"会议纪要：下午三点\r带上笔记本");
    EXPECT_EQ(NoteMemoText(one->NoteMemo1), Utf8ToGbk("买牛奶\r\n周五交房租\r\n给妈妈打电话"));
    EXPECT_EQ(ReadFileBytes(FileOf(2)), Utf8ToGbk("会议纪要：下午三点\r\n带上笔记本"));
    EXPECT_LE(one->Left() + one->Width(), two->Left());   // side by side, not over each other
    // The strip and the text's background are in the tooltip colour.
    for (TNoteForm* note : {static_cast<TNoteForm*>(one), static_cast<TNoteForm*>(two)}) {
        TBitmap image(note->ClientWidth(), note->ClientHeight());
        note->PaintTo(image.Canvas().Handle(), 0, 0);
        GdiFlush();
        const uint32_t infoBk = ColorToRGB(clInfoBk);
        const uint32_t rgb = ((infoBk & 0xFF) << 16) | (infoBk & 0xFF00) | ((infoBk >> 16) & 0xFF);
        EXPECT_EQ(image.PixelARGB(note->ClientWidth() / 2, 2) & 0xFFFFFF, rgb) << note->Name();
        EXPECT_EQ(image.PixelARGB(note->ClientWidth() - 40, 32) & 0xFFFFFF, rgb) << note->Name();
        int body = 0, area = 0;   // the text's background, between its ruled lines
        for (int y = 40; y < note->ClientHeight(); y += 3)
            for (int x = 0; x < note->ClientWidth(); x += 3, ++area)
                body += (image.PixelARGB(x, y) & 0xFFFFFF) == rgb;
        EXPECT_GT(body, area / 2) << note->Name();
    }
    const char* dir = std::getenv("VORPEN_SHOT_DIR");
    if (!dir || !*dir)
        return;
    PumpUntil([] { return false; }, 1500);
    SaveScreenArea({30, 50, 490, 290}, std::string(dir) + "\\two_notes.bmp");
}

// A second thread plays the user with real input while the note's thread runs the program,
// also inside the modal loops of a dialog, a menu and a message box; each step waits (up to
// 10 s) for what the program shows. The first step that waits in vain ends the script.
class TUser {
public:
    explicit TUser(DWORD uiThread) : FUi(uiThread) {}
    ~TUser()
    {
        if (FThread.joinable())
            FThread.join();
    }
    template <class Script>
    void Start(Script script)
    {
        FThread = std::thread([this, script] {
            try {
                script();
            } catch (const std::string& failure) {
                wchar_t cls[32]{};
                GetClassNameW(Active(), cls, 32);
                FFailure = failure + " (menu " + (ShownMenu() ? "open" : "closed") + ", box " + (ShownBox() ? "open" : "closed") +
                           ", active " + Narrow(cls) + ")";
                Rescue();
            }
            FDone = true;
        });
    }
    // Runs the program's messages until the script ended; empty when every step was taken.
    std::string Finish()
    {
        PumpUntil([this] { return FDone.load(); }, 120000);
        if (FThread.joinable())
            FThread.join();
        return FFailure;
    }

    bool Done() const { return FDone; }
    template <class Cond>
    void Await(Cond done, const std::string& what) const
    {
        for (const DWORD start = GetTickCount(); !done(); Sleep(5))
            if (GetTickCount() - start > 10000)
                throw what;
    }
    HWND Active() const { return Gui().hwndActive; }
    HWND Focus() const { return Gui().hwndFocus; }
    // The message box the program's thread shows, or null.
    HWND ShownBox() const
    {
        HWND box = nullptr;
        EnumThreadWindows(
            FUi,
            [](HWND h, LPARAM p) {
                wchar_t cls[16]{};
                if (!IsWindowVisible(h) || !GetClassNameW(h, cls, 16) || wcscmp(cls, L"#32770") != 0)
                    return TRUE;
                *reinterpret_cast<HWND*>(p) = h;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&box));
        return box;
    }
    static HWND ShownMenu()
    {
        HWND menu = FindWindowW(L"#32768", nullptr);
        return menu && IsWindowVisible(menu) ? menu : nullptr;
    }
    void Click(HWND window, POINT at = {-1, -1}) const
    {
        RECT r{};
        GetWindowRect(window, &r);
        ClickAt(at.x < 0 ? TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2} : TPoint{r.left + at.x, r.top + at.y});
    }
    // The button is held a moment, as by a hand: a release that comes with the press can
    // reach the menu's loop as it starts and end it.
    static void RightClickAt(TPoint at)
    {
        INPUT in[3] = {MouseInput(at), MouseInput(at, MOUSEEVENTF_RIGHTDOWN), MouseInput(at, MOUSEEVENTF_RIGHTUP)};
        SendInput(2, in, sizeof(INPUT));
        Sleep(100);
        SendInput(1, in + 2, sizeof(INPUT));
    }
    static void RightClick(HWND window)
    {
        RECT r{};
        GetWindowRect(window, &r);
        RightClickAt({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    static void Key(WORD vk) { PressKey(vk); }

    // Points at the item of the open menu whose caption holds `caption` and, once it is
    // highlighted, chooses it with Enter.
    void ChooseMenuItem(HWND menu, const wchar_t* caption) const
    {
        const HMENU items = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
        for (int i = 0; i < GetMenuItemCount(items); ++i) {
            wchar_t shown[64]{};
            GetMenuStringW(items, i, shown, 64, MF_BYPOSITION);
            RECT r{};
            if (!wcsstr(shown, caption) || !GetMenuItemRect(nullptr, items, i, &r))
                continue;
            const TPoint at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            MouseAt(at);
            Await([&] { return (GetMenuState(items, i, MF_BYPOSITION) & MF_HILITE) != 0; }, "the menu item lights up");
            Key(VK_RETURN);
            return;
        }
        throw std::string("the menu has no item ") + Narrow(caption);
    }
    HWND Modal = nullptr;   // a dialog the script opened: closed when a step fails

private:
    // A failed step leaves no menu, box or dialog open for the program's thread to wait in.
    void Rescue() const
    {
        for (int i = 0; i < 20; ++i, Sleep(100)) {
            if (ShownMenu())
                Key(VK_ESCAPE);
            if (HWND box = ShownBox())
                PostMessageW(box, WM_COMMAND, IDNO, 0);
            if (Modal && IsWindowVisible(Modal))
                PostMessageW(Modal, WM_CLOSE, 0, 0);
        }
    }
    GUITHREADINFO Gui() const
    {
        GUITHREADINFO gui{};
        gui.cbSize = sizeof gui;
        GetGUIThreadInfo(FUi, &gui);
        return gui;
    }
    DWORD FUi;
    std::thread FThread;
    std::atomic<bool> FDone{false};
    std::string FFailure;
};

// The child window of `parent` that shows `text`.
HWND ChildWithText(HWND parent, const wchar_t* text)
{
    std::pair<const wchar_t*, HWND> found{text, nullptr};
    EnumChildWindows(
        parent,
        [](HWND h, LPARAM p) {
            auto* f = reinterpret_cast<std::pair<const wchar_t*, HWND>*>(p);
            wchar_t shown[64]{};
            GetWindowTextW(h, shown, 64);
            if (wcscmp(shown, f->first) != 0 || !IsWindowVisible(h))
                return TRUE;
            f->second = h;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.second;
}

// The edge retraction's tick, run once on request from inside whatever loop the note's
// thread is in (a menu's, a message box's).
std::atomic<bool> gTickWanted{false};
std::atomic<int> gTicks{0};
void CALLBACK TickOnRequest(HWND, UINT, UINT_PTR, DWORD)
{
    if (!gTickWanted.exchange(false))
        return;
    TFloatingBehaviour::RunSharedTick();
    ++gTicks;
}

// What the user types into a note after its date picker, its menu, its question box and a
// note the clock's timer shows lands in that note, and in no other.
TEST_F(StickyNotes, KeysTypedAfterADialogAMenuOrANewNoteStayInTheNoteBeingTypedIn)
{
    SetMessageBoxService(nullptr);   // real boxes, answered by real clicks
    CreateDir(NoteFolder(data.File.Folder()));
    WriteFileBytes(FileOf(2), "two");
    TFmMain* clock = Make<TFmMain>();
    TFormbqr1* one = Make<TFormbqr1>();
    TFormbqr2* two = Make<TFormbqr2>();
    TFormbqr3* three = Make<TFormbqr3>();
    clock->NoteForms[2] = three;
    one->Show();
    two->Show();
    one->SetBounds(100, 100, one->Width(), one->Height());
    two->SetBounds(420, 100, two->Width(), two->Height());
    three->SetBounds(740, 100, three->Width(), three->Height());
    const HWND text = one->NoteMemo1Control->Handle(), date = one->Edit1->Handle(), pick = one->BitBtn1->Handle();
    const HWND noteOne = one->Handle(), noteThree = three->Handle();
    const std::string file = FileOf(1);
    const auto typed = [&](const std::string& expected) {
        return [&file, expected] {
            try {
                return ReadFileBytes(file) == expected;
            } catch (...) {
                return false;
            }
        };
    };
    std::atomic<bool> showThree{false};
    TUser user(GetCurrentThreadId());
    user.Start([&] {
        user.Click(text, {4, 4});   // at the start of the text
        user.Await([&] { return user.Focus() == text; }, "a click puts the focus into the note's text");
        user.Key('A');
        user.Await(typed("a"), "a");

        user.Click(date);
        user.Await([&] { return IsWindowVisible(pick); }, "the date shows its \"...\" button");
        user.Click(pick);
        HWND picker = nullptr;
        user.Await([&] { return (picker = user.Active()) && picker != noteOne && IsWindowVisible(picker); },
                   "\"...\" opens the date picker");
        user.Modal = picker;
        HWND ok = nullptr;
        user.Await([&] { return (ok = ChildWithText(picker, L"确定&Y")) != nullptr; }, "the picker shows 确定");
        user.Click(ok);
        user.Await([&] { return !IsWindowVisible(picker) && user.Active() == noteOne; },
                   "after 确定 the note is active again");
        user.Await([&] { return user.Focus() == text; }, "the note's text has the keys again");
        user.Key('X');
        user.Await(typed("ax"), "x after the date picker");

        TUser::RightClick(text);
        user.Await([] { return TUser::ShownMenu() != nullptr; }, "a right-click opens the note's menu");
        TUser::Key(VK_ESCAPE);
        user.Await([] { return !TUser::ShownMenu(); }, "Esc closes the menu");
        user.Await([&] { return user.Focus() == text; }, "the note's text has the keys again");
        user.Key('Y');
        user.Await(typed("axy"), "y after the menu");

        TUser::RightClick(text);
        HWND menu = nullptr;
        user.Await([&] { return (menu = TUser::ShownMenu()) != nullptr; }, "the menu opens again");
        user.ChooseMenuItem(menu, L"清空便签内容");
        HWND box = nullptr;
        user.Await([&] { return (box = user.ShownBox()) && GetDlgItem(box, IDNO); }, "the question box");
        user.Click(GetDlgItem(box, IDNO));
        user.Await([&] { return !IsWindow(box) || !IsWindowVisible(box); }, "否 closes the box");
        user.Await([&] { return user.Focus() == text; }, "the note's text has the keys again");
        user.Key('Z');
        user.Await(typed("axyz"), "z after the question box");

        showThree = true;   // the clock's timer shows another note meanwhile
        user.Await([&] { return IsWindowVisible(noteThree); }, "the timer shows note 3");
        user.Await([&] { return user.Focus() == text; }, "the note's text has the keys again");
        user.Key('W');
        user.Await(typed("axyzw"), "w after note 3 appeared");
    });
    data.Exec("update sz_sfxsb set bqxsf='1'");
    data.Exec("update sz_bqb set qyzt='1' where bz='便签3位置'");
    const std::string failure = [&] {
        PumpUntil([&] { return showThree || user.Done(); }, 120000);
        if (showThree)
            clock->tbwlTimer(clock);
        return user.Finish();
    }();
    SetMessageBoxService(&boxes);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(NoteMemoText(one->NoteMemo1), "axyzw");
    EXPECT_EQ(ReadFileBytes(FileOf(2)), "two");
    EXPECT_EQ(NoteMemoText(two->NoteMemo1), "two");
    EXPECT_EQ(NoteMemoText(three->NoteMemo1), "");
}

// A note docked at the top edge stays out while its own menu or its question box is open,
// with the mouse on them (they lie beside it) or away from the note and from them.
TEST_F(StickyNotes, ADockedNoteStaysOutWhileItsMenuQuestionBoxOrDatePickerIsOpen)
{
    SetMessageBoxService(nullptr);
    TFormbqr1* note = Make<TFormbqr1>();
    note->Show();
    note->SetBounds(300, 0, note->Width(), note->Height());
    const HWND window = note->Handle(), text = note->NoteMemo1Control->Handle();
    const HWND date = note->Edit1->Handle(), pick = note->BitBtn1->Handle();
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, TickOnRequest);
    TUser user(GetCurrentThreadId());
    std::vector<std::string> retracted;
    const TPoint away{Screen->Width() - 20, Screen->Height() - 60};
    user.Start([&] {
        const auto tickWithMouseAt = [&](TPoint at, const std::string& where, HWND open = nullptr) {
            RECT r{};
            GetWindowRect(window, &r);
            if (where != "over the note" && PtInRect(&r, POINT{at.X, at.Y}))
                throw "the point " + where + " lies on the note";
            if (open && GetWindowRect(open, &r) && PtInRect(&r, POINT{at.X, at.Y}))
                throw "the point " + where + " lies on what is open";
            MouseAt(at);
            user.Await(
                [&] {
                    POINT p{};
                    GetCursorPos(&p);
                    return p.x == at.X && p.y == at.Y;
                },
                "the mouse goes " + where);
            const int before = gTicks;
            gTickWanted = true;
            user.Await([&] { return gTicks > before; }, "a tick with the mouse " + where);
            GetWindowRect(window, &r);
            if (r.top != 0)
                retracted.push_back(where);
        };
        RECT r{};
        GetWindowRect(text, &r);
        const TPoint corner{r.right - 40, r.bottom - 40};
        tickWithMouseAt(corner, "over the note");
        TUser::RightClickAt(corner);
        HWND menu = nullptr;
        user.Await([&] { return (menu = TUser::ShownMenu()) != nullptr; }, "a right-click opens the note's menu");
        GetWindowRect(menu, &r);
        tickWithMouseAt({r.right - 4, r.bottom - 4}, "on the menu");
        tickWithMouseAt(away, "away from the note and its menu", menu);
        user.ChooseMenuItem(menu, L"清空便签内容");
        HWND box = nullptr;
        user.Await([&] { return (box = user.ShownBox()) && GetDlgItem(box, IDNO); }, "the question box");
        GetWindowRect(box, &r);
        tickWithMouseAt({r.right - 4, r.bottom - 4}, "on the question box");
        tickWithMouseAt(away, "away from the note and its question box", box);
        user.Click(GetDlgItem(box, IDNO));
        user.Await([&] { return !IsWindow(box) || !IsWindowVisible(box); }, "否 closes the box");
        user.Click(date);
        user.Await([&] { return IsWindowVisible(pick); }, "the date shows its \"...\" button");
        user.Click(pick);
        HWND picker = nullptr;
        user.Await([&] { return (picker = user.Active()) && picker != window && IsWindowVisible(picker); },
                   "\"...\" opens the date picker");
        user.Modal = picker;
        tickWithMouseAt(away, "away from the note and its date picker", picker);
        HWND ok = nullptr;
        user.Await([&] { return (ok = ChildWithText(picker, L"确定&Y")) != nullptr; }, "the picker shows 确定");
        user.Click(ok);
        user.Await([&] { return !IsWindowVisible(picker); }, "确定 closes the picker");
    });
    const std::string failure = user.Finish();
    KillTimer(nullptr, timer);
    SetMessageBoxService(&boxes);
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(retracted.empty()) << "retracted with the mouse " << retracted.at(0);
}

}  // namespace
