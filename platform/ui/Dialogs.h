#pragma once
// Message boxes and the desktop services the program asks for. Every box is modal: it is
// shown by the backend while the toolkit's loop keeps running (timers tick inside), and the
// call returns the answer once the box is closed.
#include <cstdint>
#include <string>

#include "platform/ui/Messages.h"
#include "platform/ui/Set.h"

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

// Modal results.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;

// A box captioned with the application's title, without icon, with one "OK" button.
void ShowMessage(const std::string& Msg);
// A box with the type's caption and icon (mtCustom: the application's title, no icon) and
// the buttons in their classic order. Yes, else OK, else the first button is the default;
// Esc answers Cancel, else No, else OK, else the last button. mbHelp shows no button, as
// there is no help to open. Returns the answering button's modal result; mrNone when no
// button was asked for or there is no application.
TModalResult MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);

// The desktop's sound; the kind is not told apart.
inline constexpr unsigned MB_OK = 0x00000000;
bool MessageBeep(unsigned Type);

// Opens an address (http, https, mailto, file...) in the desktop's handler for it. The
// address goes over as one argument, never through a shell. False when it could not.
bool OpenAddress(const std::string& Address);

// The shell's open command, for the one use it has here: the verb "open" (any case) or an
// empty verb with File an address, no parameters. Returns a value above 32 on success and
// SE_ERR_NOASSOC otherwise; Parent, Directory and ShowCmd are not needed.
inline constexpr int SW_SHOW = 5;
inline constexpr std::intptr_t SE_ERR_NOASSOC = 31;
std::intptr_t ShellExecute(HWND Parent, const std::string& Operation, const std::string& File,
                           const std::string& Parameters, const std::string& Directory, int ShowCmd);
