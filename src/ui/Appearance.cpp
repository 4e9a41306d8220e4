/*
 * Sets the application-wide look in a fixed order: the light palette first, then Arial 11 px as
 * the font, and last the built-in style sheet over both.
 */
#include "Appearance.h"

#include "LightTheme.h"
#include "LoadFileQss.h"

#include <QApplication>
#include <QFont>
#include <QStyle>

namespace Appearance {

void install()
{
    initAsLightTheme();
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    QApplication::setFont(font);
    QApplication::style()->unpolish(qApp);
    LoadFileQss::setQssStyle(QStringLiteral(":/resource/style.qss"));
}

} // namespace Appearance
