/*
 * Lets the user choose a folder from a tree or by typing a path, and creates a missing one on
 * request. Moving through the tree rewrites the edit box, and OK judges only the text in that box.
 * The dialog's accept hands that text to AcceptFolder with a callback that asks the question, so
 * the path rules need no widgets. An empty result keeps the dialog open.
 */
#include "settings/folder_picker.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

QString CreateFolderQuestion() {
    return FolderPicker::tr("Zadaná složka neexistuje. Vytvořit ji?");
}

QString AcceptFolder(const QString& typed, const QString& baseDir,
                     const std::function<bool()>& confirmCreate, QString* error) {
    if (error) error->clear();
    if (typed.isEmpty()) return {};
    // With base /home/u, a typed "../x/" becomes /home/x; an absolute path ignores the base.
    const QString path = QDir::cleanPath(QDir(baseDir).absoluteFilePath(typed));
    const QFileInfo info(path);
    if (info.isDir()) return path;
    if (info.exists()) return {};  // a file of that name: not a folder to pick
    if (!confirmCreate()) return {};
    if (!QDir().mkpath(path)) {
        if (error) *error = QStringLiteral("Cannot create directory %1").arg(path);
        return {};
    }
    return path;
}

FolderPicker::FolderPicker(QWidget* parent)
    : QDialog(parent),
      model_(new QFileSystemModel(this)),
      tree_(new QTreeView(this)),
      edit_(new QLineEdit(this)),
      startDir_(QDir::currentPath()) {
    setWindowTitle(tr("Vybrat složku"));
    resize(420, 380);

    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QDir::rootPath());
    tree_->setModel(model_);
    for (int column = 1; column < model_->columnCount(); ++column) tree_->hideColumn(column);
    tree_->header()->hide();
    const QModelIndex start = model_->index(startDir_);
    tree_->setCurrentIndex(start);
    tree_->scrollTo(start);
    edit_->setText(QDir::toNativeSeparators(startDir_));
    // Connected after the start folder is selected, so the initial text keeps its native
    // separators; later moves write the model's forward-slash paths.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                if (index.isValid()) edit_->setText(model_->filePath(index));
            });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &FolderPicker::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FolderPicker::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree_);
    layout->addWidget(edit_);
    layout->addWidget(buttons);
    edit_->setFocus();
}

void FolderPicker::accept() {
    QString error;
    // Relative paths resolve against the folder stored at construction, even if the process's
    // current folder changes meanwhile.
    const QString folder = AcceptFolder(
        edit_->text(), startDir_,
        [this] {
            return QMessageBox::question(this, tr("Potvrzení"), CreateFolderQuestion(),
                                         QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::Yes) == QMessageBox::Yes;
        },
        &error);
    // Only a failed creation sets the error; a declined question or a file of that name returns
    // empty without a message.
    if (!error.isEmpty()) QMessageBox::critical(this, windowTitle(), error);
    if (folder.isEmpty()) return;  // No, or not a folder: back to the picker
    folder_ = folder;
    QDialog::accept();
}
