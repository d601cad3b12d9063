#pragma once
// Real mouse and keyboard input (SendInput) for window tests: each step is pumped until
// the program's message loop has seen it (or a generous deadline passed: the step fails).

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "framework/rtl/Types.h"
#include "tests/framework/WinTestUtil.h"

// A real mouse input: the pointer goes to the screen point, then `buttons`
// (MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP... or 0) happen there.
inline INPUT MouseInput(TPoint p, DWORD buttons = 0) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = p.X * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = p.Y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
    return in;
}

// Sends one mouse input at a screen point (not pumped).
inline void MouseAt(TPoint p, DWORD buttons = 0) {
    INPUT in = MouseInput(p, buttons);
    SendInput(1, &in, sizeof(in));
}

// A left click at a screen point: the move, the press and the release in one input (not pumped).
inline void ClickAt(TPoint p) {
    INPUT in[3] = {MouseInput(p), MouseInput(p, MOUSEEVENTF_LEFTDOWN), MouseInput(p, MOUSEEVENTF_LEFTUP)};
    SendInput(3, in, sizeof(INPUT));
}

// A key pressed and let go (not pumped).
inline void PressKey(WORD vk) {
    INPUT in[2]{};
    for (INPUT& i : in) {
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = vk;
    }
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
}

// Real input, each step pumped until the program has seen it.
class TRealInput {
public:
    TRealInput() {
        EnsureApplication();
        FFilter = Application->AddMessageFilter([this](MSG& msg) {
            if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
                FMouse.push_back(msg.message);
                FAt = msg.pt;
            } else if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_SYSKEYDOWN ||
                       msg.message == WM_SYSKEYUP) {
                FKeys.push_back(msg.message);
            }
            return false;
        });
    }
    ~TRealInput() { Application->RemoveMessageFilter(FFilter); }
    TRealInput(const TRealInput&) = delete;
    TRealInput& operator=(const TRealInput&) = delete;

    bool MoveTo(TPoint p) {
        POINT now;
        GetCursorPos(&now);
        if (now.x == p.X && now.y == p.Y && FAt.x == p.X && FAt.y == p.Y) return true;   // already there
        Send(p, MOUSEEVENTF_MOVE);
        return PumpUntil([&] { return FAt.x == p.X && FAt.y == p.Y && Seen(WM_MOUSEMOVE); });
    }
    // A left click at a screen point.
    bool Click(TPoint p) {
        return MoveTo(p) && Button(MOUSEEVENTF_LEFTDOWN, WM_LBUTTONDOWN) && Button(MOUSEEVENTF_LEFTUP, WM_LBUTTONUP);
    }
    bool Button(DWORD flag, UINT message) {
        FMouse.clear();
        Send({FAt.x, FAt.y}, flag);
        return PumpUntil([&] { return Seen(message); });
    }
    // One key pressed (down) or let go (up).
    bool KeyAction(WORD vk, bool down) {
        FKeys.clear();
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
        SendInput(1, &in, sizeof(INPUT));
        return PumpUntil([&] { return !FKeys.empty(); });
    }
    bool Key(WORD vk) {
        FKeys.clear();
        PressKey(vk);
        return PumpUntil([&] { return FKeys.size() >= 2; });
    }

    // Keys held together: pressed in order, let go in reverse ({VK_MENU, VK_SPACE} is Alt+Space).
    // One input, so that a key state Wine takes again from X on an activation cannot fall
    // between them.
    bool Chord(std::initializer_list<WORD> keys) {
        FKeys.clear();
        std::vector<INPUT> in;
        auto add = [&](WORD vk, DWORD flags) {
            INPUT i{};
            i.type = INPUT_KEYBOARD;
            i.ki.wVk = vk;
            i.ki.dwFlags = flags;
            in.push_back(i);
        };
        for (WORD k : keys) add(k, 0);
        for (auto k = std::rbegin(keys); k != std::rend(keys); ++k) add(*k, KEYEVENTF_KEYUP);
        SendInput(UINT(in.size()), in.data(), sizeof(INPUT));
        // A chord that closes the last window of the program (Alt+F4) sends its releases elsewhere.
        return PumpUntil([&] {
            const size_t downs = size_t(std::count_if(FKeys.begin(), FKeys.end(), [](UINT m) {
                return m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
            }));
            return FKeys.size() >= in.size() || (downs == keys.size() && !GetFocus());
        });
    }

private:
    bool Seen(UINT message) const {
        for (UINT m : FMouse)
            if (m == message) return true;
        return false;
    }
    void Send(TPoint p, DWORD flags) {
        if (flags == MOUSEEVENTF_MOVE) FMouse.clear();
        MouseAt(p, flags);
    }
    int FFilter = 0;
    std::vector<UINT> FMouse, FKeys;
    POINT FAt{-1, -1};
};

