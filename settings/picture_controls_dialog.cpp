/*
 * Builds a form from the controls a camera reports and carries values between the widgets, the
 * camera and the settings file. A change goes from the widget's signal through apply to the
 * ControlPort, and a refusal is shown in problem_. controls_ keeps the values from the time of
 * opening, so the current ones are read back from the widgets: OkClick hands them on to be stored,
 * and reject compares the two to restore the camera. build must enter a widget in widgets_ for
 * each control before its value can be set or read.
 */
#include "settings/picture_controls_dialog.h"

#include "common/errors.h"
#include "settings/ini_file.h"
#include "settings/stored_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <climits>

PictureControlsDialog::PictureControlsDialog(QWidget* owner, GstDevice* device, QString iniFile)
    : QDialog(owner),
      port_(OpenControls(device)),
      identity_(ControlIdentity(device)),
      iniFile_(std::move(iniFile)) {
    controls_ = port_->List();
    // Buttons are dropped before build, so the later loops that set defaults, store values or put
    // them back never meet one.
    std::erase_if(controls_,
                  [](const CameraControl& c) { return c.type == CameraControl::Type::Button; });
    build();
}

PictureControlsDialog::~PictureControlsDialog() = default;

void PictureControlsDialog::build() {
    setWindowTitle(tr("Obraz"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    problem_ = new QLabel(this);  // before the widgets, whose first values are applied
    problem_->setWordWrap(true);
    if (controls_.empty()) form->addRow(new QLabel(tr("Kamera nemá žádné ovládací prvky."), this));
    for (const CameraControl& c : controls_) {
        QWidget* widget = nullptr;
        switch (c.type) {
            case CameraControl::Type::Boolean: {
                auto* box = new QCheckBox(this);
                // The control is captured by value: c refers into controls_, which OkClick empties
                // while the widgets are still alive.
                connect(box, &QCheckBox::toggled, this,
                        [this, c](bool on) { apply(c, on ? 1 : 0); });
                widget = box;
                form->addRow(c.name, box);
                break;
            }
            case CameraControl::Type::Menu: {
                auto* list = new QComboBox(this);
                for (const auto& [index, text] : c.items) list->addItem(text, qlonglong(index));
                connect(list, &QComboBox::activated, this,
                        [this, c, list](int row) { apply(c, list->itemData(row).toLongLong()); });
                widget = list;
                form->addRow(c.name, list);
                break;
            }
            case CameraControl::Type::Integer:
            case CameraControl::Type::Button: {
                // A slider holds an int: wider ranges (64-bit controls) are cut to it.
                auto* slider = new QSlider(Qt::Horizontal, this);
                slider->setRange(int(std::max<std::int64_t>(c.minimum, INT_MIN)),
                                 int(std::min<std::int64_t>(c.maximum, INT_MAX)));
                slider->setSingleStep(int(std::max<std::int64_t>(c.step, 1)));
                slider->setPageStep(int(std::max<std::int64_t>(c.step, 1)) * 10);
                slider->setMinimumWidth(200);
                auto* number = new QLabel(this);
                // Reserves room for a sign and five digits, so the slider beside it keeps its
                // length while the number changes.
                number->setMinimumWidth(
                    number->fontMetrics().horizontalAdvance(QStringLiteral("-00000")));
                number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                connect(slider, &QSlider::valueChanged, this, [this, c, number](int v) {
                    number->setNum(v);
                    apply(c, v);
                });
                auto* row = new QHBoxLayout;
                row->addWidget(slider, 1);
                row->addWidget(number);
                widget = slider;
                form->addRow(c.name, row);
                // valueChanged does not fire when the first value equals the position setRange
                // left the slider at, so the number is also set directly.
                number->setNum(int(c.value));
                break;
            }
        }
        widget->setObjectName(QStringLiteral("control_%1").arg(c.Key()));
        // Has to come before setWidgetValue, which looks the widget up with at() and would throw
        // for an id not yet in the map.
        widgets_[c.id] = widget;
        setWidgetValue(c, c.value);
    }
    layout->addWidget(problem_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* defaults = buttons->addButton(tr("&Výchozí"), QDialogButtonBox::ResetRole);
    QPushButton* ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(tr("Storno"), QDialogButtonBox::RejectRole);
    defaults->setObjectName(QStringLiteral("bDefaults"));
    ok->setObjectName(QStringLiteral("bOk"));
    cancel->setObjectName(QStringLiteral("bCancel"));
    ok->setDefault(true);
    connect(defaults, &QPushButton::clicked, this, &PictureControlsDialog::DefaultsClick);
    connect(ok, &QPushButton::clicked, this, &PictureControlsDialog::OkClick);
    connect(cancel, &QPushButton::clicked, this, &PictureControlsDialog::reject);
    layout->addWidget(buttons);
}

// Runs inside signal handlers, and Qt does not support exceptions leaving a slot, so a ZornikError
// is caught and shown here. The next value the camera accepts clears the message.
void PictureControlsDialog::apply(const CameraControl& control, std::int64_t value) {
    try {
        port_->Set(control.id, value);
        problem_->clear();
    } catch (const ZornikError& e) {
        problem_->setText(ControlRefusedText(control.name, value, e.message()));
    }
}

// For a check box or a slider a changed value emits the connected signal and so reaches the camera
// through apply. A list only changes its row: activated comes from a user's choice, not from
// setCurrentIndex.
void PictureControlsDialog::setWidgetValue(const CameraControl& c, std::int64_t value) {
    QWidget* widget = widgets_.at(c.id);
    if (auto* box = qobject_cast<QCheckBox*>(widget))
        box->setChecked(value != 0);
    else if (auto* list = qobject_cast<QComboBox*>(widget))
        list->setCurrentIndex(list->findData(qlonglong(value)));
    else if (auto* slider = qobject_cast<QSlider*>(widget))
        slider->setValue(int(value));
}

std::int64_t PictureControlsDialog::widgetValue(const CameraControl& c) const {
    QWidget* widget = widgets_.at(c.id);
    if (auto* box = qobject_cast<QCheckBox*>(widget)) return box->isChecked() ? 1 : 0;
    if (auto* list = qobject_cast<QComboBox*>(widget)) return list->currentData().toLongLong();
    return qobject_cast<QSlider*>(widget)->value();
}

void PictureControlsDialog::DefaultsClick() {
    // Automatic modes first, so that a manual value they govern is taken afterwards.
    for (const bool autoModes : {true, false})
        for (const CameraControl& c : controls_)
            if (IsAutoModeControl(c.id) == autoModes) {
                setWidgetValue(c, c.def);
                // A list has to be applied by hand, since setting its row sends nothing to the
                // camera.
                if (c.type == CameraControl::Type::Menu) apply(c, c.def);
            }
}

void PictureControlsDialog::OkClick() {
    std::vector<ControlSetting> settings;
    // The value comes from the widget because c.value still holds the one from opening.
    for (const CameraControl& c : controls_) settings.push_back({c.id, widgetValue(c), c.def});
    IniFile file(iniFile_);
    try {
        file.WriteStrings(StoredControlChanges(identity_, settings));
    } catch (const ZornikError& e) {
        // The page stays open with controls_ untouched, so OK can be tried again and Storno can
        // still restore the camera.
        problem_->setText(e.message());
        return;
    }
    controls_.clear();  // nothing to put back
    accept();
}

void PictureControlsDialog::reject() {
    ControlValues before;
    // A control opened at 10 and now at 30 is put back to 10; one whose widget still shows its
    // first value is left out. Once OkClick has emptied controls_, nothing is collected.
    for (const CameraControl& c : controls_)
        if (widgetValue(c) != c.value) before[c.id] = c.value;
    ApplyControls(*port_, before);
    QDialog::reject();
}

QWidget* PictureControlsDialog::ControlWidget(std::uint32_t id) const {
    // Uses find rather than at, so an id without a widget, such as a button's, gives null instead
    // of an exception.
    const auto found = widgets_.find(id);
    return found == widgets_.end() ? nullptr : found->second;
}
