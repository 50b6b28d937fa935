/*
 * The about box builds its labels once in the constructor and fills in text at two later points.
 * bind_captions registers the window title, the close button and a custom assignment that writes
 * the two link labels from the catalogue each time captions are assigned. showEvent refreshes the
 * temporary-folder label each time the box opens. The link labels act only through their
 * linkActivated signals, which open a mail or download address that is fixed when the program is
 * built.
 */
#include "gui/about_dialog.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/app/program_dir.h"
#include "core/app/user_prompt.h"
#include "gui/captions.h"
#include "gui/qt_text.h"

namespace hydrales::gui {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    title_ = new QLabel(QStringLiteral("   H  y  d  r  a  l  e  s     ( v 9.3 )    "), this);
    QFont f = title_->font();
    f.setPointSize(16);
    f.setBold(true);
    title_->setFont(f);
    title_->setAlignment(Qt::AlignCenter);
    // The temporary folder is filled in only in showEvent, so it always shows the current
    // temp_dir() rather than the one known at construction.
    temp_dir_ = new QLabel(this);
    temp_dir_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* version = new QLabel(QStringLiteral("hydrales " HYDRALES_VERSION), this);
    version->setAlignment(Qt::AlignCenter);

    // The maker's addresses are set when the program is built; without them the labels stay hidden
    // rather than pointing nowhere.
    const QString mail = QStringLiteral(HYDRALES_MAKER_MAIL);
    const QString download = QStringLiteral(HYDRALES_DOWNLOAD_URL);
    mail_ = new QLabel(this);
    mail_->setCursor(Qt::PointingHandCursor);
    mail_->setVisible(!mail.isEmpty());
    // The link's own href is ignored. The address captured here is the one that opens, so the
    // caption text can be replaced freely.
    connect(mail_, &QLabel::linkActivated, this, [mail](const QString&) {
        QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + mail));
    });
    download_ = new QLabel(this);
    download_->setCursor(Qt::PointingHandCursor);
    download_->setVisible(!download.isEmpty());
    connect(download_, &QLabel::linkActivated, this, [download](const QString&) {
        // The message is shown before the browser is opened, so the user reads it first.
        user_prompt().show_message(
            "Il est conseillé de fermer les applications avnt d'installer la nouvrllr version");
        QDesktopServices::openUrl(QUrl(download));
    });
    close_ = new QPushButton(QStringLiteral("Fermer"), this);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    layout->addWidget(version);
    layout->addWidget(temp_dir_);
    layout->addWidget(mail_);
    layout->addWidget(download_);
    layout->addWidget(close_, 0, Qt::AlignHCenter);
}

void AboutDialog::bind_captions(Captions& captions) {
    // This is a QDialog, which is not a button, label or group box, so the message becomes its
    // window title.
    captions.bind(this, 1408);
    captions.bind(close_, 1405);
    captions.bind_custom(this, [this] {
        // The caption is HTML-escaped before it goes inside the anchor, so catalogue text
        // containing < or & cannot break the link markup.
        const QString link = QStringLiteral("<a href=\"#\">%1</a>");
        mail_->setText(link.arg(Captions::text(1406).toHtmlEscaped()));
        download_->setText(link.arg(Captions::text(1407).toHtmlEscaped()));
    });
}

void AboutDialog::showEvent(QShowEvent* event) {
    temp_dir_->setText(QStringLiteral("rep. tmp = ") + qs(temp_dir().string()));
    QDialog::showEvent(event);
    // The dialog is moved after the base handler runs, so it opens at the same fixed screen
    // position every time it is shown.
    move(300, 50);
}

}  // namespace hydrales::gui
