/*
 * Turns the argument list into a CommandLine and does nothing else: it prints nothing and does not
 * end the process, so the caller acts on the action and text it gets back. The checks run in a
 * fixed order and return early: a parse error or stray argument, then help, version, the password
 * hash and an empty settings name. A line that passes them keeps the default action Run and
 * carries the headless and controls fields.
 */
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QFileInfo>

CommandLine ParseCommandLine(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Zornik takes a camera's picture at a fixed interval, stamps the date and time into it\n"
        "and saves it as a JPEG image (a fixed name, an archive, or both) with an info file."));
    // Not addHelpOption(): its --help-all would promise Qt's own options, which this command
    // line does not take.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption settings(
        QStringLiteral("settings"),
        QStringLiteral("Use FILE as the settings file (one per camera for several instances)."),
        QStringLiteral("FILE"));
    const QCommandLineOption headless(
        QStringLiteral("headless"),
        QStringLiteral("Run without a window or a display: take the snapshots as set, write "
                       "errors to standard error, end on SIGTERM or SIGINT."));
    const QCommandLineOption passwordHash(
        QStringLiteral("password-hash"),
        QStringLiteral("Read a password on standard input and print its hash for the web "
                       "server's setting WEB/HesloHash."));
    const QCommandLineOption controls(
        QStringLiteral("controls"),
        QStringLiteral("List the configured camera's controls (brightness, exposure, ...) with "
                       "their ranges and values, then end."));
    const QCommandLineOption control(
        QStringLiteral("control"),
        QStringLiteral("Store NAME (or its id, 0x00980900) at VALUE for the configured camera, "
                       "checked against its controls; repeatable. Applied at every start and "
                       "reconnect."),
        QStringLiteral("NAME=VALUE"));
    parser.addOption(settings);
    parser.addOption(headless);
    parser.addOption(passwordHash);
    parser.addOption(controls);
    parser.addOption(control);

    CommandLine result;
    // The program's name is the file name of the first argument, so /usr/bin/zornik shows as
    // zornik. An empty list has no first element to read and falls back to the fixed name.
    const QString usage =
        QStringLiteral(
            "Usage: %1 [--settings FILE] [--headless | --controls | "
            "--control NAME=VALUE ...] | --password-hash\n")
            .arg(args.isEmpty() ? QStringLiteral("zornik") : QFileInfo(args.first()).fileName());
    // Without an application object the help names no program; it is put in here.
    const QString helpText = usage + parser.helpText().section(u'\n', 1);
    // parse() only records an error, where process() would print it and exit by itself. Stray
    // words such as "zornik foo" are no parse error, so the positional arguments are tested as
    // well.
    if (!parser.parse(args) || !parser.positionalArguments().isEmpty()) {
        result.action = CommandLine::Action::Usage;
        // The error text is empty when the options parsed but words were left over: "zornik a b"
        // gives "Unexpected argument: a b".
        const QString why = parser.errorText().isEmpty()
                                ? QStringLiteral("Unexpected argument: %1")
                                      .arg(parser.positionalArguments().join(u' '))
                                : parser.errorText();
        result.text = why + u'\n' + helpText;
        return result;
    }
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::Help;
        result.text = helpText;
        return result;
    }
    if (parser.isSet(version)) {
        result.action = CommandLine::Action::Version;
        result.text =
            QStringLiteral("zornik %1\nLicense: MIT\n").arg(QStringLiteral(ZORNIK_VERSION));
        return result;
    }
    // Returns before the remaining options are read, so a settings file or --headless given along
    // with it has no effect.
    if (parser.isSet(passwordHash)) {
        result.action = CommandLine::Action::PasswordHash;
        return result;
    }
    if (parser.isSet(settings)) {
        result.settingsFile = parser.value(settings);
        // "--settings=" counts as set but has an empty value. An empty settingsFile means that the
        // program finds its own file, so passing it on would run on a file the user did not name.
        if (result.settingsFile.isEmpty()) {
            result.action = CommandLine::Action::Usage;
            result.text = QStringLiteral("--settings needs a file name\n") + helpText;
            return result;
        }
    }
    result.headless = parser.isSet(headless);
    result.listControls = parser.isSet(controls);
    // values() keeps each --control in the order given, where value() would return just the last;
    // checkRequests relies on that order when a control is named twice.
    result.setControls = parser.values(control);
    return result;
}
