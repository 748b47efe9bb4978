// The layouts a new device starts with when it is not copied from another device: channel,
// volume and function buttons for a receiver, transport keys for a player, nothing of its own for
// a custom device; every one then gets the twelve function keys and the voice button.
#include "remote/model/button_layout.h"
#include "remote/model/model_strings.h"

namespace {

// Channel, volume and function buttons on the main panel. The digits stand in two rows of five, 48
// apart in x (1, 49, 97, 145, 193) and 44 apart in y (1, 45). Colours are COLORREF values, with
// red in the lowest byte, so 0x000AC8FF is red 255, green 200, blue 10. Table order becomes list
// order, which matters wherever a search stops at the first match.
const LayoutRow kReceiverRows[] = {
    {0x00FF3264, 1, 1, kMainButton, L"CH1", L"CHANAL", L"LABEL1"},
    {0x00FF3264, 49, 1, kMainButton, L"CH2", L"CHANAL", L"LABEL2"},
    {0x00FF3264, 97, 1, kMainButton, L"CH3", L"CHANAL", L"LABEL3"},
    {0x00FF3264, 145, 1, kMainButton, L"CH4", L"CHANAL", L"LABEL4"},
    {0x00FF3264, 193, 1, kMainButton, L"CH5", L"CHANAL", L"LABEL5"},
    {0x00FF3264, 1, 45, kMainButton, L"CH6", L"CHANAL", L"LABEL6"},
    {0x00FF3264, 49, 45, kMainButton, L"CH7", L"CHANAL", L"LABEL7"},
    {0x00FF3264, 97, 45, kMainButton, L"CH8", L"CHANAL", L"LABEL8"},
    {0x00FF3264, 145, 45, kMainButton, L"CH9", L"CHANAL", L"LABEL9"},
    {0x00FF3264, 193, 45, kMainButton, L"CH0", L"CHANAL", L"LABEL0"},
    {0x00FF3264, 1, 89, kMainButton, L"CH_", L"SLASH", L"LABELSLASH"},
    {0x00FF3264, 68, 102, kMainButton, L"CHPLUS", L"CHANALPLUS", L"LABELCHPLUS"},
    {0x000AC8FF, 145, 89, kMainButton, L"F4", L"F4", L"LABELF4"},
    {0x000AC8FF, 1, 133, kMainButton, L"F1", L"F1", L"LABELF1"},
    {0x000AC8FF, 1, 179, kMainButton, L"F2", L"F2", L"LABELF2"},
    {0x0000AA00, 45, 126, kMainButton, L"VOLMINUS", L"VOLUMEMINUS", L"LABELVOLMINUS"},
    {0x0000AA00, 91, 149, kMainButton, L"MUTE", L"MUTE", L"LABELMUTE"},
    {0x0000AA00, 149, 126, kMainButton, L"VOLPLUS", L"VOLUMEPLUS", L"LABELVOLPLUS"},
    {0x000AC8FF, 192, 179, kMainButton, L"F6", L"F6", L"LABELF6"},
    {0x000AC8FF, 192, 133, kMainButton, L"F5", L"F5", L"LABELF5"},
    {0x000AC8FF, 1, 225, kMainButton, L"F3", L"F3", L"LABELF3"},
    {0x00FF3264, 68, 206, kMainButton, L"CHMINUS", L"CHANALMINUS", L"LABELCHMINUS"},
    {0x003200FF, 145, 225, kMainButton, L"PW", L"PW", L"LABELPW"},
};

// Here the face says which bitmap is drawn, not what the key does: PAUSE uses the CHANALPLUS face
// and PLAY the MUTE face, the same shapes the receiver table uses for its own keys. Change a face
// to alter the look, and the key name to alter the identity.
const LayoutRow kPlayerRows[] = {
    {0x000AC8FF, 1, 1, kMainButton, L"F1", L"CHANAL", L"LABELF1"},
    {0x000AC8FF, 49, 1, kMainButton, L"F2", L"CHANAL", L"LABELF2"},
    {0x000AC8FF, 97, 1, kMainButton, L"F3", L"CHANAL", L"LABELF3"},
    {0x000AC8FF, 145, 1, kMainButton, L"F4", L"CHANAL", L"LABELF4"},
    {0x000AC8FF, 193, 1, kMainButton, L"F5", L"CHANAL", L"LABELF5"},
    {0x0000AA00, 1, 45, kMainButton, L"VOLMINUS", L"SLASH", L"LABELVOLMINUS"},
    {0x0000AA00, 68, 58, kMainButton, L"PAUSE", L"CHANALPLUS", L"LABELPAUSE"},
    {0x0000AA00, 145, 45, kMainButton, L"VOLPLUS", L"F4", L"LABELVOLPLUS"},
    {0x00969696, 1, 89, kMainButton, L"BEGIN", L"LEFT", L"LABELBEGIN"},
    {0x00969696, 45, 82, kMainButton, L"LEFT", L"VOLUMEMINUS", L"LABELLEFT"},
    {0x0000AA00, 91, 105, kMainButton, L"PLAY", L"MUTE", L"LABELPLAY"},
    {0x00969696, 149, 82, kMainButton, L"RIGHT", L"VOLUMEPLUS", L"LABELRIGHT"},
    {0x00969696, 192, 89, kMainButton, L"END", L"RIGHT", L"LABELEND"},
    {0x00FF3264, 1, 181, kMainButton, L"CHMINUS", L"F3", L"LABELCHMINUS"},
    {0x0000AA00, 68, 162, kMainButton, L"STOP", L"CHANALMINUS", L"LABELSTOP"},
    {0x00FF3264, 145, 181, kMainButton, L"CHPLUS", L"PW", L"LABELCHPLUS"},
    {0x003200FF, 1, 225, kMainButton, L"RECORD", L"CHANAL", L"LABELRECORD"},
    {0x003200FF, 49, 225, kMainButton, L"EJECT", L"CHANAL", L"LABELEJECT"},
    {0x0000AA00, 97, 225, kMainButton, L"MUTE", L"CHANAL", L"LABELMUTE"},
    {0x003200FF, 145, 225, kMainButton, L"PW", L"RECTANGLE", L"LABELPW"},
};

// Two columns of six, at x 1 and x 121, with y stepping by 44 from 3 to 223. The key names FUNC1
// to FUNC12 differ from the F1 to F6 of the main tables, so a search by key name can tell the two
// sets apart even though label bitmaps such as LABELF1 are shared.
const LayoutRow kFunctionKeyRows[] = {
    {0x000AC8FF, 1, 3, kFunctionKeyButton, L"FUNC1", L"F_LEFT", L"LABELF1"},
    {0x000AC8FF, 1, 47, kFunctionKeyButton, L"FUNC2", L"F_LEFT", L"LABELF2"},
    {0x000AC8FF, 1, 91, kFunctionKeyButton, L"FUNC3", L"F_LEFT", L"LABELF3"},
    {0x000AC8FF, 1, 135, kFunctionKeyButton, L"FUNC4", L"F_LEFT", L"LABELF4"},
    {0x000AC8FF, 1, 179, kFunctionKeyButton, L"FUNC5", L"F_LEFT", L"LABELF5"},
    {0x000AC8FF, 1, 223, kFunctionKeyButton, L"FUNC6", L"F_LEFT", L"LABELF6"},
    {0x000AC8FF, 121, 3, kFunctionKeyButton, L"FUNC7", L"F_RIGHT", L"LABELF7"},
    {0x000AC8FF, 121, 47, kFunctionKeyButton, L"FUNC8", L"F_RIGHT", L"LABELF8"},
    {0x000AC8FF, 121, 91, kFunctionKeyButton, L"FUNC9", L"F_RIGHT", L"LABELF9"},
    {0x000AC8FF, 121, 135, kFunctionKeyButton, L"FUNC10", L"F_RIGHT", L"LABELF10"},
    {0x000AC8FF, 121, 179, kFunctionKeyButton, L"FUNC11", L"F_RIGHT", L"LABELF11"},
    {0x000AC8FF, 121, 223, kFunctionKeyButton, L"FUNC12", L"F_RIGHT", L"LABELF12"},
};

// The array is taken by reference so that its length is deduced from the type. A row added to a
// table is therefore counted by itself, and passing a plain pointer does not compile.
template <size_t N> constexpr int RowCount(const LayoutRow (&)[N]) {
    return static_cast<int>(N);
}

} // namespace

// Appends after whatever the list already holds, so a caller that wants a fresh layout empties it
// first. The rows go straight into the list, which leaves the layout's modified state as it was.
void CButtonLayout::AddRows(const LayoutRow* rows, int count) {
    for (int i = 0; i < count; ++i)
        m_buttons.AddTail(CButtonModel(rows[i]));
}

void CButtonLayout::AddFunctionKeys() {
    AddRows(kFunctionKeyRows, RowCount(kFunctionKeyRows));
}

// The voice button has no table row: it is recognised by its command name alone and is given no
// key name, face or position here. The list stores its own copy, so the local object may go.
void CButtonLayout::AddVoiceButton() {
    // TRUE marks the button as loaded. The flag takes part in comparing buttons, so one built with
    // FALSE would not equal this one.
    CButtonModel voice(TRUE);
    voice.SetCommandName(VoiceCommandName());
    m_buttons.AddTail(voice);
}

// Gives 23 receiver rows, 12 function keys and the voice button, 36 buttons in that order.
void CButtonLayout::BuildReceiver() {
    // Emptying first keeps a second call from doubling the buttons. It also destroys the stored
    // ones, so pointers to them obtained earlier must not be used afterwards.
    m_buttons.RemoveAll();
    AddRows(kReceiverRows, RowCount(kReceiverRows));
    AddFunctionKeys();
    AddVoiceButton();
}

// Gives 20 player rows, 12 function keys and the voice button, 33 in all.
void CButtonLayout::BuildPlayer() {
    m_buttons.RemoveAll();
    AddRows(kPlayerRows, RowCount(kPlayerRows));
    AddFunctionKeys();
    AddVoiceButton();
}

// Leaves the main panel without buttons: only the 12 function keys and the voice button are added,
// 13 in all.
void CButtonLayout::BuildCustom() {
    m_buttons.RemoveAll();
    AddFunctionKeys();
    AddVoiceButton();
}
