// A data directory for the GUI tests: a temporary directory made the working directory
// (the program's data directory), filled through the core before the program starts, and
// the Session the main window runs on. Header-only; each Qt Test executable includes it.
#pragma once

#include <functional>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "platform/env.h"
#include "shell/startup.h"
#include "stores/article_store.h"
#include "stores/store_set.h"
#include "support/store_fill.h"

namespace dn::gui::test {

class DataDir {
 public:
  DataDir() : previous_(QDir::currentPath()) {
    QVERIFY(data_.isValid() && runtime_.isValid());
    QVERIFY(QDir::setCurrent(data_.path()));
  }
  ~DataDir() {
    session_.reset();
    QDir::setCurrent(previous_);
  }

  QString file(const QString& name) const { return data_.filePath(name); }

  // Writes into the stores of the directory (opened and closed around `fill`).
  void fill(const std::function<void(StoreSet&)>& fill) {
    StoreSet stores(posix_env(), (data_.path() + "/").toStdString());
    QVERIFY(stores.open_stores().ok());
    fill(stores);
    QVERIFY(stores.articles().article_flush_index().ok());
  }

  void write(const QString& name, const QByteArray& bytes) {
    QFile f(file(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QByteArray read(const QString& name) const {
    QFile f(file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // The start of an interactive run on the directory (lock, stores, settings).
  Session& start() {
    session_ = std::make_unique<Session>(posix_env());
    const StartResult result = session_->start(runtime_.filePath("KESTRAVU.lock").toStdString());
    if (result != StartResult::ready) qFatal("the session did not start");
    session_->load_currency();
    return *session_;
  }
  // Ends the session (the lock is given back), so the next start() is a restart.
  void stop() { session_.reset(); }

 private:
  QTemporaryDir data_;
  QTemporaryDir runtime_;
  QString previous_;
  std::unique_ptr<Session> session_;
};

// Three articles with umlauts (Windows-1252) in their texts; the first has prices, an EAN
// number and a long text.
inline void fill_three_articles(StoreSet& stores) {
  ArticleRecord a = dn::test::make_article("1000", "NYM-J 3x1,5 gr\xFCn", "Mantelleitung",
                                           "Stra\xDF"
                                           "e 100 m");
  a.set_text(article_field::ean, "2000000000008");
  a.set_i32(article_field::gross_price, 12345);
  a.set_i32(article_field::net_price, 9876);
  a.set_i32(article_field::has_own_text, 1);
  QVERIFY(dn::test::add_article(stores, a));
  QVERIFY(dn::test::add_text(stores, kOwnTextMarker, "1000",
                             "}F\xFCr au\xDF"
                             "en~"));
  QVERIFY(dn::test::add_article(stores, dn::test::make_article("2000", "Dose", "\xC4quivalent")));
  QVERIFY(dn::test::add_article(stores, dn::test::make_article("3000", "Schalter")));
}

}  // namespace dn::gui::test

namespace dn::gui::test {

// Runs `act` on the modal dialog that the next exec() opens (a zero-delay timer fires once
// its event loop runs).
template <typename Act>
void on_next_dialog(Act act) {
  QTimer::singleShot(0, [act] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) qFatal("no modal dialog open");
    act(dialog);
  });
}

}  // namespace dn::gui::test
