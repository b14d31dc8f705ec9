// The main window's layout as data: one row per component, at 96 pixels per inch.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <array>

namespace vessmar {

enum class ComponentKind { Label, Edit, Button };

struct ComponentRow {
    const char *name;
    ComponentKind kind;
    QRect rect;       // relative to the client area; labels re-measure their size
    const char *text; // UTF-8 caption or field text
    int fontHeight;   // character height in pixels; 0 takes the window's font
};

struct WindowRow {
    const char *caption;
    QSize clientSize;
    const char *fontFamily;
    int fontHeight;
};

inline constexpr WindowRow windowLayout{"Beräkna \"n över k\"", {319, 303}, "Arial", 13};

// In creation order; the fields and the button come last, so their tab order is the
// order of the rows.
inline constexpr std::array<ComponentRow, 16> componentLayout{{
    {"Label1", ComponentKind::Label, {37, 14, 97, 16}, "Beräkna n över k", 0},
    {"Label2", ComponentKind::Label, {38, 36, 23, 16}, "n = ", 0},
    {"Label3", ComponentKind::Label, {38, 63, 19, 16}, "k =", 0},
    {"Label4", ComponentKind::Label, {38, 121, 33, 16}, "Svar: ", 0},
    {"Label5", ComponentKind::Label, {73, 121, 33, 16}, "vänta!", 0},
    {"Label6",
     ComponentKind::Label,
     {18, 152, 272, 15},
     "På hur många olika sätt kan man välja k st från n?",
     12},
    {"Label7",
     ComponentKind::Label,
     {18, 208, 203, 15},
     "Hur många olika lottorader finns det?",
     12},
    {"Label8", ComponentKind::Label, {18, 225, 101, 15}, "Sätt n=35 och k=7.", 12},
    {"Label9",
     ComponentKind::Label,
     {18, 249, 263, 15},
     "På hur många sätt kan man välja 3 säkra av 13?",
     12},
    {"Label10", ComponentKind::Label, {18, 266, 101, 15}, "Sätt n=13 och k=3.", 12},
    {"Label11", ComponentKind::Label, {245, 279, 58, 12}, "Vemtra 2022", 9},
    {"Label12",
     ComponentKind::Label,
     {18, 168, 251, 15},
     "Räknesättet eller formeln kallas \"n över k\" när ",
     12},
    {"Label13",
     ComponentKind::Label,
     {18, 184, 263, 15},
     "inte ordningen på de valda har någon betydelse.",
     12},
    {"Edit1", ComponentKind::Edit, {62, 33, 32, 21}, "35", 0},
    {"Edit2", ComponentKind::Edit, {62, 60, 32, 21}, "7", 0},
    {"Button1", ComponentKind::Button, {37, 89, 57, 24}, "Beräkna", 0},
}};

} // namespace vessmar
