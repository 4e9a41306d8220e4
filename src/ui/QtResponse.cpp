/*
 * Keeps the native window's title in step with the language: on each languageChanged it sets the
 * product name again through WindowCreator.
 */
#include "QtResponse.h"

#include "MultiLanguage.h"
#include "ProductConstants.h"
#include "WindowCreator.h"

QtResponse::QtResponse(WindowCreator* creator, QObject* parent)
    : QObject(parent)
    , m_creator(creator)
{
    connect(MultiLanguage::instance(), &MultiLanguage::languageChanged, this, [this] { updateTitleText(); });
}

QtResponse::~QtResponse() = default;

void QtResponse::updateTitleText()
{
    m_creator->setWindowTitle(g_product_name);
}
