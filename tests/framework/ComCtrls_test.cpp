/*
 * Exercises the common-control wrappers on the fixture's form: date and time pickers, up-down and
 * progress bar, month calendar, draw grid, and a data grid bound to a query over a temporary
 * SQLite file. Each test places controls with Put, sets values from code, then checks both the
 * wrapper's accessors and the native window's own state through its messages. In the picker test,
 * values set from code fire no OnChange and a simulated key does; the calendar fires OnChange for
 * both. The data grid test needs GridData's file to exist before the connection opens and to
 * outlive the query.
 */
#include "framework/win/ComCtrls.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "framework/db/ADOConnection.h"
#include "framework/db/ADOQuery.h"
#include "framework/win/Bitmap.h"
#include "framework/win/Calendar.h"
#include "framework/win/DBGrids.h"
#include "framework/win/WinUtil.h"
#include "tests/framework/CtrlsTestUtil.h"

namespace {

// Uses the base fixture unchanged; every test relies on its form member as the parent of the
// controls it puts.
class ComCtrlsTest : public TTestFormFixture {};

TEST_F(ComCtrlsTest, DateTimePickerRoundTripsDateAndTime) {
    auto* date = Put<TDateTimePicker>(form, 10, 10, 150, 21);
    auto* time = Put<TDateTimePicker>(form, 10, 40, 150, 21);
    time->SetKind(dtkTime);
    int changes = 0;
    date->OnChange = [&](TObject*) { ++changes; };
    // 8:30 on 5 March 2024; the format below shows only the date, but the hour is still read back
    // through DTM_GETSYSTEMTIME.
    date->SetDateTime(EncodeDateTime(2024, 3, 5, 8, 30, 0, 0));
    date->SetFormat("yyyy-MM-dd");
    EXPECT_EQ(HwndText(date->Handle()), "2024-03-05");
    SYSTEMTIME st{};
    // GDT_VALID means the control holds a date rather than no value.
    ASSERT_EQ(SendMessageW(date->Handle(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)), GDT_VALID);
    EXPECT_EQ(st.wYear, 2024);
    EXPECT_EQ(st.wMonth, 3);
    EXPECT_EQ(st.wDay, 5);
    EXPECT_EQ(st.wHour, 8);
    // Date() drops the time of day, so it equals the plainly encoded date.
    EXPECT_EQ(date->Date(), EncodeDate(2024, 3, 5));
    EXPECT_EQ(changes, 0);   // values from code fire nothing

    time->SetTime(EncodeTime(13, 45, 30, 0));
    time->SetFormat("HH:mm:ss");
    EXPECT_EQ(HwndText(time->Handle()), "13:45:30");
    // Setting the date on a time-kind picker keeps its time of day, so Time() still returns
    // 13:45:30.
    time->SetDate(EncodeDate(2025, 1, 2));
    EXPECT_DOUBLE_EQ(time->Time(), EncodeTime(13, 45, 30, 0));
    // -800000 days is about 2190 years before 1899-12-30, before year 1, so the value is no
    // calendar date at all and raises, whereas a real date the control cannot hold returns false
    // further down.
    EXPECT_THROW(date->SetDateTime(-800000), EConvertError);
    // Before 1899-12-30 the day and the time of day stay what was set.
    time->SetDate(EncodeDate(1850, 6, 1));
    EXPECT_EQ(time->Date(), EncodeDate(1850, 6, 1));
    EXPECT_DOUBLE_EQ(time->Time(), EncodeTime(13, 45, 30, 0));
    time->SetTime(EncodeTime(8, 0, 0, 0));
    EXPECT_DOUBLE_EQ(time->DateTime(), EncodeDateTime(1850, 6, 1, 8, 0, 0, 0));
    // 1899-12-29 is the last day whose date value is negative, so it checks the boundary just
    // before the zero date.
    time->SetDate(EncodeDate(1899, 12, 29));
    EXPECT_DOUBLE_EQ(time->DateTime(), EncodeDateTime(1899, 12, 29, 8, 0, 0, 0));
    // The control's first day is taken at any time of day; the day before it is refused.
    for (int hour : {0, 8, 23})
        EXPECT_TRUE(time->SetDateTime(EncodeDateTime(1752, 9, 14, hour, 59, 0, 0))) << hour;
    EXPECT_FALSE(time->SetDateTime(EncodeDateTime(1752, 9, 13, 23, 59, 0, 0)));
    // The refused call leaves the value from the loop's last pass, hour 23, in place.
    EXPECT_DOUBLE_EQ(time->DateTime(), EncodeDateTime(1752, 9, 14, 23, 59, 0, 0));

    // The user steps the year: the value follows and OnChange fires once.
    form->Show();
    // Keystrokes reach the control only once the form is shown and the picker focused.
    date->SetFocus();
    SendMessageW(date->Handle(), WM_KEYDOWN, VK_RIGHT, 0);   // selects the year field
    SendMessageW(date->Handle(), WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(changes, 1);
    // Up raises the year from 2024 to 2025 while the day of month stays 5.
    EXPECT_EQ(YearOf(date->Date()), 2025);
    EXPECT_EQ(DayOf(date->Date()), 5);
}

TEST_F(ComCtrlsTest, UpDownStepsAndProgressBarClamps) {
    auto* updown = Put<TUpDown>(form, 10, 10, 17, 25);
    updown->SetMin(0);
    updown->SetMax(13);
    updown->SetPosition(12);
    std::vector<TUDBtnType> clicks;
    updown->OnClick = [&](TObject*, TUDBtnType b) { clicks.push_back(b); };
    // From 12 with Max 13 the first step reaches 13 and the second stays there because wrap is
    // off; both still count as clicks.
    updown->Step(btNext);
    updown->Step(btNext);
    EXPECT_EQ(updown->Position(), 13);
    EXPECT_EQ(SendMessageW(updown->Handle(), UDM_GETPOS32, 0, 0), 13);
    updown->SetWrap(true);
    // With wrap on, stepping past 13 goes round to Min, 0, making the third click.
    updown->Step(btNext);
    EXPECT_EQ(updown->Position(), 0);
    EXPECT_EQ(clicks.size(), 3u);
    NMUPDOWN nm{};   // the window's own arrow notification goes through Step
    nm.hdr = {updown->Handle(), 0, UINT(UDN_DELTAPOS)};
    nm.iPos = 0;
    // A delta of -1 from 0 is a step back; with wrap on it goes round to Max, 13, and is reported
    // as btPrev.
    nm.iDelta = -1;
    SendMessageW(form->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
    EXPECT_EQ(updown->Position(), 13);
    EXPECT_EQ(clicks.back(), btPrev);

    auto* bar = Put<TProgressBar>(form, 10, 50, 150, 17);
    bar->SetMax(100);
    bar->SetPosition(30);
    EXPECT_EQ(SendMessageW(bar->Handle(), PBM_GETPOS, 0, 0), 30);
    // 130 is above Max 100 and is clamped to it.
    bar->SetPosition(130);
    EXPECT_EQ(bar->Position(), 100);
    // A Min above the current Max of 100 raises EInvalidOperation rather than being clamped.
    EXPECT_THROW(bar->SetMin(200), EInvalidOperation);
}

TEST_F(ComCtrlsTest, CalendarStepsAndCells) {
    auto* cal = Put<TCalendar>(form, 10, 10, 325, 183);
    int changes = 0;
    cal->OnChange = [&](TObject*) { ++changes; };
    // Unlike the picker, the calendar fires OnChange for a date set from code.
    cal->SetCalendarDate(EncodeDate(2024, 2, 29));
    EXPECT_EQ(changes, 1);
    // 2025 has no 29 February, so the day is clamped to 28.
    cal->NextYear();
    EXPECT_EQ(cal->CalendarDate(), EncodeDate(2025, 2, 28));
    cal->SetCalendarDate(EncodeDate(2024, 3, 31));
    // 31 March back one month clamps to 29, the last day of February 2024; the two steps forward
    // keep 29, giving 29 April.
    cal->PrevMonth();
    EXPECT_EQ(cal->CalendarDate(), EncodeDate(2024, 2, 29));
    cal->NextMonth();
    cal->NextMonth();
    EXPECT_EQ(cal->CalendarDate(), EncodeDate(2024, 4, 29));
    // June 2024 starts on a Saturday: with Sunday first, day 1 is the last cell of week 1.
    cal->SetCalendarDate(EncodeDate(2024, 6, 15));
    // Cells are (column, row) with weeks in rows 1 to 6; a cell outside the month gives 0, and 30
    // June, a Sunday, falls in column 0 of week 6.
    EXPECT_EQ(cal->DayOfCell(6, 1), 1);
    EXPECT_EQ(cal->DayOfCell(0, 1), 0);
    EXPECT_EQ(cal->DayOfCell(0, 6), 30);
    EXPECT_EQ(cal->Col(), 6);   // the 15th is a Saturday in week 3
    EXPECT_EQ(cal->Row(), 3);
    // With Monday first, Saturday moves from column 6 to column 5.
    cal->SetStartOfWeek(1);
    EXPECT_EQ(cal->DayOfCell(5, 1), 1);
    cal->SetStartOfWeek(0);
    EXPECT_FALSE(cal->FocusCell(0, 1));   // an empty cell cannot be chosen
    const int before = changes;
    // With Sunday first, column 2 is Tuesday and row 2 holds 2 to 8 June, so the cell is the 4th.
    EXPECT_TRUE(cal->FocusCell(2, 2));    // the user chooses Tuesday the 4th
    EXPECT_EQ(cal->Day(), 4);
    EXPECT_EQ(changes, before + 1);
    int dbl = 0;
    cal->OnDblClick = [&](TObject*) { ++dbl; };
    TRect r = cal->CellRect(3, 2);
    form->Show();
    // Cell (3,2) is Wednesday the 5th; press, release and double-click at a point 3 pixels inside
    // it select it and fire OnDblClick once.
    SendMessageW(cal->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.Left + 3, r.Top + 3));
    SendMessageW(cal->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(r.Left + 3, r.Top + 3));
    SendMessageW(cal->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(r.Left + 3, r.Top + 3));
    EXPECT_EQ(cal->Day(), 5);
    EXPECT_EQ(dbl, 1);
    // Down moves one week: 5 plus 7 gives 12.
    SendMessageW(cal->Handle(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(cal->Day(), 12);
    // 13 is no month, so SetMonth raises.
    EXPECT_THROW(cal->SetMonth(13), EConvertError);
}

TEST_F(ComCtrlsTest, DrawGridDrawsCellsAndVetoesSelection) {
    auto* grid = Put<TDrawGrid>(form, 10, 10, 300, 150);
    grid->SetColCount(9);
    grid->SetRowCount(7);
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    grid->SetDefaultColWidth(30);
    grid->SetDefaultRowHeight(20);
    // Column 0 becomes 6 pixels wide; the others keep the default 30.
    grid->SetColWidths(0, 6);
    EXPECT_EQ(grid->CellRect(1, 0).Left, 7);   // 6 plus one line
    int c, r;
    // x 8 lies past column 0's 6 pixels and its line, and y 25 past row 0's 20 pixels and its
    // line, so the point is in cell (1,1).
    grid->MouseToCell(8, 25, c, r);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 1);
    // A point right of the last column, which ends near x 255, gives column -1.
    grid->MouseToCell(1000, 5, c, r);
    EXPECT_EQ(c, -1);
    // The handler vetoes columns 0 and 8, so focusing (0,2) fails and (3,2) succeeds.
    grid->OnSelectCell = [](TObject*, int col, int, bool& can) { can = col != 0 && col != 8; };
    EXPECT_FALSE(grid->FocusCell(0, 2));
    EXPECT_TRUE(grid->FocusCell(3, 2));
    EXPECT_EQ(grid->Col(), 3);
    std::vector<std::pair<int, int>> drawn;
    bool selectedSeen = false;
    grid->OnDrawCell = [&](TObject*, int col, int row, const TRect&, TGridDrawState state) {
        drawn.push_back({col, row});
        // Only a selected cell updates the flag, so it ends true only if the selected cell drawn
        // is (3,2).
        if (state.Contains(gdSelected)) selectedSeen = col == 3 && row == 2;
    };
    TBitmap target(320, 200);
    // Painting into the bitmap calls OnDrawCell once per cell: 9 columns by 7 rows give 63 calls.
    grid->PaintTo(target.Canvas().Handle(), 0, 0);
    EXPECT_EQ(drawn.size(), 63u);
    EXPECT_TRUE(selectedSeen);
}

// A small data file made for the test, removed afterwards.
class GridData {
public:
    // The file sits in the temp folder under a name with non-ASCII characters and the process id,
    // so concurrent test processes get different files.
    GridData() {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        FFile = Narrow(temp) + "vorpen 网格 " + std::to_string(GetCurrentProcessId()) + ".db";
        sqlite3* db = nullptr;
        sqlite3_open_v2(FFile.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // Rows go in with iid 3, 1, 2, so only the query's order by puts 元宵 first.
        sqlite3_exec(db,
                     "create table sz_jrb(iid integer primary key, jrmc text, jrlx text, yypath text);"
                     "insert into sz_jrb values(3, '春节', '节日(第几个)', 'a.wav');"
                     "insert into sz_jrb values(1, '元宵', '节日(第几个)', '');"
                     "insert into sz_jrb values(2, '生日', '生日(周岁)', 'b.wav');",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // Wide turns the stored name back into a wide path for DeleteFileW.
    ~GridData() { DeleteFileW(Wide(FFile).c_str()); }
    const std::string& File() const { return FFile; }

private:
    std::string FFile;
};

TEST_F(ComCtrlsTest, DBGridShowsRowsFollowsTheRecordAndReturnsToTheFirstRowOnReopen) {
    // Declared first so it is destroyed last, after the connection, query and source that use the
    // file.
    GridData data;
    TADOConnection connection(nullptr);
    connection.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + data.File());
    connection.Open();
    TADOQuery query(nullptr);
    query.SetConnection(&connection);
    query.SQL.Add("select * from sz_jrb order by iid ");
    TDataSource source(nullptr);
    source.SetDataSet(&query);

    auto* grid = Put<TDBGrid>(form, 0, 0, 400, 200);
    struct Spec {
        const char* field;
        const char* title;
        int width;
        bool visible;
    };
    // The third column is hidden: it stays in Columns but gets no header item.
    for (Spec s : {Spec{"jrmc", "名称", 120, true}, Spec{"jrlx", "节日类型", 100, true}, Spec{"yypath", "音乐路径", 80, false}}) {
        TColumn* c = grid->Columns().Add();
        c->SetFieldName(s.field);
        c->Title().SetCaption(s.title);
        c->Title().SetAlignment(taCenter);
        c->SetWidth(s.width);
        c->SetVisible(s.visible);
    }
    grid->SetDataSource(&source);
    form->Show();
    // Opening after binding and showing checks that the grid fills itself when its dataset opens.
    query.Open();

    ASSERT_EQ(grid->RowCount(), 3);
    // Cells(column, row) count visible columns and rows from 0, so row 0 is iid 1 and row 2 is iid
    // 3.
    EXPECT_EQ(grid->Cells(0, 0), "元宵");
    EXPECT_EQ(grid->Cells(0, 1), "生日");
    EXPECT_EQ(grid->Cells(1, 2), "节日(第几个)");
    EXPECT_EQ(grid->SelectedRow(), 0);
    EXPECT_EQ(query.RecNo(), 1);
    // The grid is a list view whose header control holds one item per visible column.
    HWND header = reinterpret_cast<HWND>(SendMessageW(grid->Handle(), LVM_GETHEADER, 0, 0));
    EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 2);   // the hidden column is not shown
    EXPECT_EQ(grid->Columns().Items(0)->Width(), 120);
    EXPECT_TRUE(GetWindowLongPtrW(grid->Handle(), GWL_STYLE) & LVS_SINGLESEL);
    EXPECT_TRUE(SendMessageW(grid->Handle(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT);

    // A click on the third row makes it the query's current record.
    RECT item{};
    item.left = LVIR_BOUNDS;
    // LVIR_BOUNDS placed in left asks for the whole rectangle of item 2.
    SendMessageW(grid->Handle(), LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
    // 150 pixels in lands in the second column, past the 120-pixel first one, at mid-height of the
    // row.
    const LPARAM at = MAKELPARAM(item.left + 150, (item.top + item.bottom) / 2);
    // Posted rather than sent so the list view handles the click from the message loop, which
    // PumpUntil drives until the query reaches record 3.
    PostMessageW(grid->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(grid->Handle(), WM_LBUTTONUP, 0, at);
    ASSERT_TRUE(PumpUntil([&] { return query.RecNo() == 3; }));
    // The hidden column's fields are still readable from the query.
    EXPECT_EQ(query.FieldByName("jrmc").AsString(), "春节");
    EXPECT_EQ(query.FieldByName("yypath").AsString(), "a.wav");

    // Moving the record moves the selection.
    query.Prior();
    // Prior from record 3 goes to record 2, which is row 1.
    EXPECT_EQ(grid->SelectedRow(), 1);

    // Close and Open refill the grid from the first row, without walking the query through
    // its records (the list view asks for the rows it shows).
    query.Close();
    EXPECT_EQ(grid->RowCount(), 0);
    int moves = 0;
    // Bound only after Close so that only the reopen is counted.
    source.OnDataChange = [&](TObject*) { ++moves; };
    query.Open();
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->SelectedRow(), 0);
    EXPECT_EQ(query.RecNo(), 1);
    // The list view's own text of a row, as it paints it.
    wchar_t text[64] = {};
    LVITEMW asked{};
    asked.iSubItem = 1;
    asked.pszText = text;
    asked.cchTextMax = 64;
    // Sub-item 1 of row 2 is the type column of the record with iid 3.
    SendMessageW(grid->Handle(), LVM_GETITEMTEXTW, 2, reinterpret_cast<LPARAM>(&asked));
    EXPECT_EQ(std::wstring(text), L"节日(第几个)");
    asked.cchTextMax = 3;   // cut to the buffer
    SendMessageW(grid->Handle(), LVM_GETITEMTEXTW, 2, reinterpret_cast<LPARAM>(&asked));
    EXPECT_EQ(std::wstring(text), L"节日");
    query.Close();
}

}  // namespace
