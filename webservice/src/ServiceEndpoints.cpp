/*
 * Builds the web service origin from the environment or a built-in default and derives the two
 * endpoint URLs and the shared query pattern from it.
 */
#include "ServiceEndpoints.h"

#ifndef PRESSVANE_SERVICE_BASE_DEFAULT
#define PRESSVANE_SERVICE_BASE_DEFAULT "https://service.brevalo.example"
#endif

QString serviceBase()
{
    QString base = qEnvironmentVariable("PRESSVANE_SERVICE_BASE").trimmed();
    if (base.isEmpty()) {
        base = QStringLiteral(PRESSVANE_SERVICE_BASE_DEFAULT);
    }
    // The endpoint paths begin with "/"; a base ending in one would double it.
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    return base;
}

// These URLs are computed once, when the globals are initialized, so changing the environment
// variable later does not affect them.
const QString g_interface_check_update = serviceBase() + QStringLiteral("/API/update_information/");
const QString g_interface_firtst_install = serviceBase() + QStringLiteral("/API/install_success/");
const QString g_query_pattern = QStringLiteral("%1?product_id=%2&version=%3&device_id=%4");
