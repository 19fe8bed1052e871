#pragma once

#include <QWebEngineScript>

namespace kivo::shell {

/// The script that gives the page `window.kivo`, its native message boxes and its default font.
QWebEngineScript make_page_script();

}  // namespace kivo::shell
