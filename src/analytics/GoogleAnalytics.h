#pragma once
#include "GA.Core.GoogleAnalytics.h"

#include <functional>
#include <memory>
#include <utility>

// The program's analytics client, created on first use: application name
// "Contas" with this build's version, the session's login as user.
IGoogleAnalytics& RetornaGoogleAnalytics();

// Puts another client in place of the program's (nothing: the next use creates one).
void DefineGoogleAnalytics(std::unique_ptr<IGoogleAnalytics> cliente);
// Releases the client at program end, after its hits have ended.
void LiberaGoogleAnalytics();

// Screen size ("1920x1080") and colour depth ("24-bits"), which only the window
// layer can read; it plugs this in before the first window shows.
inline std::function<std::pair<QString, QString>()> GAInfoTela;

// The client's city and state, from the client record that the program's
// start-up holds; it plugs this in before the first window shows.
inline std::function<std::pair<QString, QString>()> GALocalCliente;
