/*
 * Builds the status page as one HTML text: markup with translated labels and empty cells, then a
 * script that fills the cells. The script reads status.json again and again and reloads the image
 * when the snapshot's time changes. The C++ side therefore holds no station data, and the server
 * can send the same bytes to each client. The element ids, the text keys and the field names of
 * StatusJson tie the parts together and must change together.
 */
#include "web/status_page.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The page's texts as a JSON object for its script; "<" escaped so that no text can end the
// script element.
QByteArray texts() {
    // The first four keys are the names CameraStateName returns, looked up by T[s.camera.state];
    // the script names the others directly, as in T.none.
    const QJsonObject object{
        {QStringLiteral("running"), QCoreApplication::translate("Web", "běží")},
        {QStringLiteral("lost"), QCoreApplication::translate("Web", "ztracena")},
        {QStringLiteral("off"), QCoreApplication::translate("Web", "vypnuta")},
        {QStringLiteral("absent"), QCoreApplication::translate("Web", "nenalezena")},
        {QStringLiteral("none"), QCoreApplication::translate("Web", "zatím žádný")},
        {QStringLiteral("noErrors"), QCoreApplication::translate("Web", "žádné")},
        {QStringLiteral("unreachable"), QCoreApplication::translate("Web", "Program neodpovídá.")},
        {QStringLiteral("queued"), QCoreApplication::translate("Web", "k odeslání")},
        {QStringLiteral("lastSent"), QCoreApplication::translate("Web", "naposledy odeslán")},
        {QStringLiteral("uploadError"), QCoreApplication::translate("Web", "chyba")},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact).replace('<', "\\u003c");
}

// Double quotes are escaped too, so the result also fits inside the lang attribute.
QByteArray escaped(const QString& text) { return text.toHtmlEscaped().toUtf8(); }
}  // namespace

// Listen calls this once and keeps the result, so the labels stay in the language in force when
// the server started.
QByteArray StatusPageHtml() {
    QByteArray page;
    // The language of the page's texts: the translation says which it is.
    page += "<!DOCTYPE html>\n<html lang=\"" + escaped(QCoreApplication::translate("Web", "cs")) +
            "\">\n<head>\n";
    page +=
        "<meta charset=\"utf-8\">\n<meta name=\"viewport\" content=\"width=device-width, "
        "initial-scale=1\">\n<title>Zornik</title>\n";
    page += R"(<style>
body { font-family: sans-serif; margin: 1em; background: #f4f4f4; color: #222; }
h1 { font-size: 1.4em; margin: 0 0 .5em; }
img { max-width: 100%; background: #ccc; min-height: 3em; display: block; }
table { border-collapse: collapse; margin: .8em 0; }
th { text-align: left; padding: .2em 1em .2em 0; font-weight: normal; color: #555; }
td { padding: .2em 0; }
.running { color: #176f2c; } .lost, .absent { color: #b00020; font-weight: bold; } .off { color: #555; }
#errors li, .uploadError { color: #b00020; }
</style>
</head>
<body>
<h1>Zornik</h1>
<img id="image" src="latest.jpg" alt="">
<table>
)";
    // The cells start empty; show() finds them by id and writes the values with textContent, so a
    // camera name containing markup appears as plain text.
    page += "<tr><th>" + escaped(QCoreApplication::translate("Web", "Kamera")) +
            "</th><td id=\"camera\"></td></tr>\n";
    page += "<tr><th>" + escaped(QCoreApplication::translate("Web", "Stav kamery")) +
            "</th><td id=\"state\"></td></tr>\n";
    page += "<tr><th>" + escaped(QCoreApplication::translate("Web", "Poslední snímek")) +
            "</th><td id=\"time\"></td></tr>\n";
    page += "<tr><th>" + escaped(QCoreApplication::translate("Web", "Snímků od spuštění")) +
            "</th><td id=\"count\"></td></tr>\n";
    // Shown only while an upload target is set.
    page += "<tr id=\"uploadRow\" hidden><th>" +
            escaped(QCoreApplication::translate("Web", "Odesílání")) +
            "</th><td id=\"upload\"></td></tr>\n";
    page += "</table>\n<h2>" + escaped(QCoreApplication::translate("Web", "Chyby")) +
            "</h2>\n<ul id=\"errors\"></ul>\n";
    // The texts are joined in here because a raw string cannot hold a computed value; T must be
    // defined before refresh() runs at the script's end.
    page += "<script>\nconst T = " + texts() + ";\n";
    // refresh() sets its timer only after the answer has been handled or has failed, so requests
    // do not overlap and a failure does not stop the polling. A failed fetch or unreadable JSON
    // changes only the state cell; the other values and the image stay as last shown. shown holds
    // the time of the snapshot last requested: while it is equal the image is left alone, and a
    // new time changes the query, so the browser sees a new address and loads it. The server picks
    // its route by the path, without the query.
    page += R"(const $ = (id) => document.getElementById(id);
let shown = null;
function show(s) {
  $('camera').textContent = s.camera.name + (s.camera.format ? ' (' + s.camera.format + ')' : '');
  $('state').textContent = T[s.camera.state] || s.camera.state;
  $('state').className = s.camera.state;
  const last = s.lastSnapshot;
  $('time').textContent = last ? new Date(last.time).toLocaleString() : T.none;
  $('count').textContent = s.snapshots;
  const list = $('errors');
  list.replaceChildren();
  for (const text of (s.errors.length ? s.errors : [T.noErrors])) {
    const item = document.createElement('li');
    item.textContent = text;
    if (!s.errors.length) item.style.color = 'inherit';
    list.appendChild(item);
  }
  showUpload(s.upload);
  if (last && last.time !== shown) {
    shown = last.time;
    $('image').src = 'latest.jpg?t=' + encodeURIComponent(last.time);
  }
}
// The target, the files still to send, the last one sent and the last error, as text.
function showUpload(u) {
  $('uploadRow').hidden = !u;
  const cell = $('upload');
  cell.replaceChildren();
  if (!u) return;
  const parts = [u.target, T.queued + ': ' + u.queued];
  if (u.lastUpload)
    parts.push(T.lastSent + ': ' + u.lastUpload.file + ' (' +
               new Date(u.lastUpload.time).toLocaleString() + ')');
  cell.append(parts.join(' \u2014 '));
  if (u.lastError) {
    const error = document.createElement('div');
    error.className = 'uploadError';
    error.textContent = T.uploadError + ': ' + u.lastError.text + ' (' +
                        new Date(u.lastError.time).toLocaleString() + ')';
    cell.appendChild(error);
  }
}
async function refresh() {
  try {
    const answer = await fetch('status.json', { cache: 'no-store' });
    show(await answer.json());
  } catch (e) {
    $('state').textContent = T.unreachable;
    $('state').className = 'lost';
  }
  setTimeout(refresh, 2000);
}
refresh();
</script>
</body>
</html>
)";
    return page;
}
