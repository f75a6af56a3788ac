#pragma once

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QWidget>
#include <memory>

#include "controls.h"
#include "engine.h"
#include "platform/announcer.h"
#include "platform/button.h"
#include "platform/frame_pacer.h"
#include "platform/idle.h"
#include "platform/image.h"
#include "platform/scrollbar.h"
#include "platform/status_bar.h"

// The main window: the field picture on the left, the commands, sliders and labels on the
// right. It owns the search (its TArrangement part), feeds it the sliders' positions and shows
// its results, and runs a generation whenever the application is otherwise idle.
class TForm1 : public QWidget, private TControls, public TArrangement {
 public:
  static constexpr int ClientWidth = 784;  // the outer 800 by 459 less a usual frame
  static constexpr int ClientHeight = 420;

  TForm1();

  void FormCreate();
  void Button_createRechtClick();
  void Button_deleteClick();
  void ScrollBar_NumbersChange();
  void ScrollBar_SizeChange();
  void ScrollBar_MutateChange();
  void ScrollBar_VariantionChange();
  void ApplicationEvents1Idle(QObject* Sender, bool& Done);

  // The picture's own commands, in its context menu and on their keys.
  void WatchEveryGenerationToggled(bool on);
  void CopyPicture();
  void SavePictureAs();

  TImage* ImagePaint;       // the field: the best layout of the latest generation
  QLabel* Label1;           // "Rechtecke per Click:", names ScrollBar_Numbers
  QLabel* Label_Numbers;    // ScrollBar_Numbers's position
  QLabel* Label_area;       // the score, in red; also the run's state (IsRunning)
  QLabel* Label2;           // "min. Überlagerungsfläche:", the score's caption
  QLabel* Label3;           // "Mutationsrate:", names ScrollBar_Mutate
  QLabel* Label_Mutate;     // ScrollBar_Mutate's position
  QLabel* Label_Ready;      // the status: "Programm bereit" or "Optimierung läuft ..."
  QLabel* Label4;           // "Variationsweite:", names ScrollBar_Variantion
  QLabel* Label_Variation;  // ScrollBar_Variantion's position
  QLabel* Label5;           // "Rechteckgröße:", names ScrollBar_Size
  QLabel* Label_Size;       // ScrollBar_Size's position
  QLabel* Label6;           // "Feldfläche ges.:", Label_gesArea's caption
  QLabel* Label_gesArea;    // the field's area in pixels
  QLabel* Label8;           // "Rechteckfläche ges.:", Label_gesRecht's caption
  QLabel* Label_gesRecht;   // what the squares cover when none overlaps
  TButton* Button_createRecht;
  TButton* Button_delete;
  TScrollBar* ScrollBar_Numbers;
  TScrollBar* ScrollBar_Mutate;
  TScrollBar* ScrollBar_Variantion;
  TScrollBar* ScrollBar_Size;
  TApplicationEvents* ApplicationEvents1;
  TStatusBar* StatusBar;  // holds Label_Ready, Label2 and Label_area, for a screen reader
  TAnnouncer* Announcer;  // tells a screen reader that a run starts and ends
  QMenu* PictureMenu;
  QAction* Action_watch;  // "Jede Generation zeigen": one generation a frame while checked
  QAction* Action_copy;   // "Bild kopieren", Ctrl+C
  QAction* Action_save;   // "Bild speichern unter …", Ctrl+S

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // What the search reads from and shows on the window.
  int NumbersPosition() const override { return ScrollBar_Numbers->Position(); }
  int SizePosition() const override { return ScrollBar_Size->Position(); }
  int MutatePosition() const override { return ScrollBar_Mutate->Position(); }
  int VariationPosition() const override { return ScrollBar_Variantion->Position(); }
  int PictureWidth() const override { return ImagePaint->width(); }
  int PictureHeight() const override { return ImagePaint->height(); }
  void ShowPicture(const TBitmap& buffer) override { ImagePaint->Draw(buffer); }

 protected:  // a test may listen in on every generation's score
  void ShowScore(int score) override;
  void ShowReady() override;

 private:
  void MakePictureMenu();
  // Copying and saving wait until the picture shows a layout.
  void EnablePictureCommands();

  bool IsRunning() const;

  // A label on the window, in its font and colour; label is a new QLabel unless given.
  QLabel* MakeLabel(const char* text, int left, int top, QLabel* label = nullptr);
  static void NameAfter(QLabel* label, QWidget* control);
  static QString WordsOf(const QLabel* caption);
  static QString Spoken(const QLabel* caption, const QLabel* value);
  static QString Range(const TScrollBar* bar);
  void AnnounceTotalSquareArea(const TScrollBar* moved);
  QString LayoutInWords() const;
  void SetStatus(const char* text, const QColor& color);
  void ShowTotalSquareArea();

  // The score changes with every generation, far more often than a display shows it.
  std::unique_ptr<TFramePacer> ScorePacer;
};
