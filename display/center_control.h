// Code display of the central-control page and the amplifier dialog: code
// bytes become two-digit hexadecimal box texts. No state of its own.
#pragma once
#include "platform/types.h"

class CCenterControl {
public:
    virtual ~CCenterControl() = default;

    // Page rows. ShowIrCode takes the four code bytes; the others a count
    // byte followed by the row's code bytes (5 or 12). A count outside 1..the
    // row's length, or four FF bytes, leaves the row empty.
    void ShowIrCode(const platform::Byte* code);
    void ShowWallPanel1Code(const platform::Byte* countAndCode);
    void ShowWallPanel2Code(const platform::Byte* countAndCode);
    void ShowWallPanel3Code(const platform::Byte* countAndCode);
    void ShowWallPanel4Code(const platform::Byte* countAndCode);
    void ShowUplinkCode(const platform::Byte* countAndCode);
    void ShowDownlinkCode(const platform::Byte* countAndCode);

    // Amplifier dialog; nothing while it is closed. ShowAmpIrCode takes the
    // 44 code bytes of the table and makes the table editable; the other two
    // take a group record or a learning answer from its byte 4 on.
    void ShowAmpIrCode(const platform::Byte* codes);
    void ShowAmpMultiCodeRow(const platform::Byte* fromGroup);
    void ShowAmpMultiCodeItem(const platform::Byte* fromGroup);

    // Empties every box of the page's seven rows.
    void ClearCodeRows();

    // The page's 33 code boxes, as a set.
    void DisableCodeBoxes();
    void EnableCodeBoxes();
    // Whether the boxes hold a group this controller sent: enabled by its
    // record, not since disabled or a new controller. A write or erase of a
    // row is built on nothing else.
    bool CodeBoxesHoldAGroup() const;
};

// What a row write or erase says while the boxes hold no group of this
// controller.
inline constexpr const char* kGroupNotReadText = "未能读到该组编码，请检查连接后重新选择组号！";

extern CCenterControl g_CenterControl;
