/*
 * Builds the application palette from a table of role and colour pairs. Each entry sets one role
 * for every colour group at once, then the whole palette is installed.
 */
#include "LightTheme.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QPalette>

namespace {

// The table names each of its 21 roles once, so the order of its entries does not matter.
struct RoleColour
{
    QPalette::ColorRole role;
    // The colour as ARGB, with alpha in the top byte, read by QColor::fromRgba.
    QRgb argb;
};

// The three text roles are black at alpha 0xD8, not opaque black; placeholders at alpha 0x80.
const RoleColour kLightColours[] = {
    {QPalette::WindowText, 0xD8000000},
    {QPalette::Button, 0xFFECECEC},
    {QPalette::Light, 0xFFFFFFFF},
    {QPalette::Midlight, 0xFFF5F5F5},
    {QPalette::Dark, 0xFFBFBFBF},
    {QPalette::Mid, 0xFFA9A9A9},
    {QPalette::Text, 0xD8000000},
    {QPalette::BrightText, 0xFFFFFFFF},
    {QPalette::ButtonText, 0xFF000000},
    {QPalette::Base, 0xFFFFFFFF},
    {QPalette::Window, 0xFFECECEC},
    {QPalette::Shadow, 0xFF000000},
    {QPalette::Highlight, 0xFFB3D7FF},
    {QPalette::HighlightedText, 0xD8000000},
    {QPalette::Link, 0xFF0068DA},
    {QPalette::LinkVisited, 0xFFFF00FF},
    {QPalette::AlternateBase, 0xFFF5F5F5},
    {QPalette::NoRole, 0xFF000000},
    {QPalette::ToolTipBase, 0xFFFFFFFF},
    {QPalette::ToolTipText, 0xFF000000},
    {QPalette::PlaceholderText, 0x80000000},
};

} // namespace

void initAsLightTheme()
{
    QPalette palette;
    // QPalette::All writes the active, inactive and disabled groups in one call.
    for (const RoleColour& entry : kLightColours)
        palette.setBrush(QPalette::All, entry.role, QBrush(QColor::fromRgba(entry.argb), Qt::SolidPattern));
    QApplication::setPalette(palette);
}
