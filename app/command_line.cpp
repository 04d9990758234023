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
    const QCommandLineOption timelapse(
        QStringLiteral("timelapse"),
        QStringLiteral("Make a VP8/WebM time-lapse video OUT.webm of the archive images, one "
                       "frame per image, at low priority."),
        QStringLiteral("OUT.webm"));
    const QCommandLineOption from(
        QStringLiteral("od"),
        QStringLiteral("With --timelapse: the first image's time, DATE or DATETHH:MM."),
        QStringLiteral("DATE[THH:MM]"));
    const QCommandLineOption to(
        QStringLiteral("do"),
        QStringLiteral("With --timelapse: the last image's time, DATE or DATETHH:MM."),
        QStringLiteral("DATE[THH:MM]"));
    const QCommandLineOption fps(QStringLiteral("fps"),
                                 QStringLiteral("With --timelapse: frames a second (25)."),
                                 QStringLiteral("N"));
    // The window's time-lapse dialog reads the progress of the command it runs from these.
    QCommandLineOption progressLines(QStringLiteral("progress-lines"));
    progressLines.setFlags(QCommandLineOption::HiddenFromHelp);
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
    parser.addOption(timelapse);
    parser.addOption(from);
    parser.addOption(to);
    parser.addOption(fps);
    parser.addOption(progressLines);

    CommandLine result;
    const QString usage =
        QStringLiteral(
            "Usage: %1 [--settings FILE] [--headless | --controls | "
            "--control NAME=VALUE ...] | --password-hash |\n"
            "       --timelapse OUT.webm [--od DATE[THH:MM]] [--do DATE[THH:MM]] "
            "[--fps N] [--settings FILE]\n")
            .arg(args.isEmpty() ? QStringLiteral("zornik") : QFileInfo(args.first()).fileName());
    // Without an application object the help names no program; it is put in here.
    const QString helpText = usage + parser.helpText().section(u'\n', 1);
    if (!parser.parse(args) || !parser.positionalArguments().isEmpty()) {
        result.action = CommandLine::Action::Usage;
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
    if (parser.isSet(passwordHash)) {
        result.action = CommandLine::Action::PasswordHash;
        return result;
    }
    if (parser.isSet(settings)) {
        result.settingsFile = parser.value(settings);
        if (result.settingsFile.isEmpty()) {
            result.action = CommandLine::Action::Usage;
            result.text = QStringLiteral("--settings needs a file name\n") + helpText;
            return result;
        }
    }
    const bool timelapseOnly =
        parser.isSet(from) || parser.isSet(to) || parser.isSet(fps) || parser.isSet(progressLines);
    if (parser.isSet(timelapse)) {
        result.timelapse = {parser.value(timelapse), parser.value(from), parser.value(to),
                            parser.value(fps), parser.isSet(progressLines)};
        if (result.timelapse.output.isEmpty() || parser.isSet(headless)) {
            result.action = CommandLine::Action::Usage;
            result.text =
                QStringLiteral("--timelapse needs a file name and no --headless\n") + helpText;
            return result;
        }
        result.action = CommandLine::Action::Timelapse;
        return result;
    }
    if (timelapseOnly) {
        result.action = CommandLine::Action::Usage;
        result.text = QStringLiteral("--od, --do and --fps go with --timelapse\n") + helpText;
        return result;
    }
    result.headless = parser.isSet(headless);
    result.listControls = parser.isSet(controls);
    result.setControls = parser.values(control);
    return result;
}
