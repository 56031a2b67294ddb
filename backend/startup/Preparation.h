#pragma once

#include <QSet>
#include <QString>

#include <optional>

namespace brxserver {

struct ServerOptions;

// Before serving: opens the database of every company to serve (those that have one, those
// named on the command line, and the demo company with --demo), brings its schema up to date,
// checks it, and adds the demo data and the administrator asked for. Returns the companies to
// serve, or nothing with the reason.
std::optional<QSet<QString>> prepareCompanies(const ServerOptions &options, QString *error);

} // namespace brxserver
