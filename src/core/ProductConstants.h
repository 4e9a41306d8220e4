#pragma once

// Which product this is and where it keeps its files. Folder constants are relative to the home
// folder: each begins and ends with "/", so QDir::homePath() + constant + file name is a path.
// Every including unit holds its own copy (internal linkage); all copies are equal.

#include <QString>

#ifndef PRESSVANE_WEB_HOST
#define PRESSVANE_WEB_HOST "www.brevalo.example"
#endif

static const QString g_organization = QStringLiteral("Brevalo");
static const QString g_product_name = QStringLiteral("Brevalo Pressvane");
static const QString g_version = QStringLiteral("5.3.0");
static const QString g_product_id = QStringLiteral("22");

static const QString g_configDirPath =
    QStringLiteral("/Library/Application Support/Brevalo/Pressvane/Config/");
static const QString g_logDirPath =
    QStringLiteral("/Library/Application Support/Brevalo/Pressvane/Log/");

// Web pages: scheme, host, "/" and the page's path; a language segment goes right after the host.
static const QString g_link_product =
    QStringLiteral("https://" PRESSVANE_WEB_HOST "/pressvane/");
static const QString g_link_faq =
    QStringLiteral("https://" PRESSVANE_WEB_HOST "/pressvane/faqs.html");
static const QString g_link_support = QStringLiteral("https://" PRESSVANE_WEB_HOST "/support.html");
static const QString g_link_guide; // no user guide in this build
