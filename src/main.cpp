/*
 * Builds the window, keeps the value labels in step with the sliders, and drives the search one
 * generation at a time from the idle handler, so that the window can respond between generations.
 * The create button clears the old layouts, seeds new ones, runs the first generation and wakes
 * the idle handler, which carries on from there. Scores come back through ShowScore into
 * Label_area, and the idle handler reads that label's text to decide whether to go on. Changing
 * how the score is written therefore changes when a run ends.
 */
#include "main.h"

#include "platform/rounding.h"

namespace {

constexpr int ClientWidth = 784;  // the outer 800 by 459 less a usual frame
constexpr int ClientHeight = 420;
constexpr int PictureMargin = 12;
// Room above a label's text: the dots of a capital umlaut reach above the font's ascent.
constexpr int AccentRoom = 2;

const QColor WindowColor = Qt::black;
const QColor TextColor = Qt::white;
const QColor ScoreColor = Qt::red;
const QColor RunningColor = Qt::red;

// Sized in pixels, not points, so that the text keeps its proportion to the fixed pixel positions
// of the controls whatever the screen's resolution setting.
QFont TahomaOfHeight(int pixels, bool bold = false) {
  QFont font("Tahoma");
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

void SetCaption(QLabel* label, const QString& text) {
  label->setText(text);
  label->adjustSize();  // labels size themselves to their text
}

// Changes a copy of the widget's palette and sets it back, so the other colour roles stay as they
// were. WindowText is the role a QLabel draws its text in.
void SetTextColor(QWidget* widget, const QColor& color) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, color);
  widget->setPalette(palette);
}

}  // namespace

// The search part is handed the form's own TControls base. It is constructed before this body
// runs, when no slider or picture exists yet, so its constructor must not ask for positions or
// sizes.
TForm1::TForm1() : TArrangement(static_cast<TControls&>(*this)) {
  setWindowTitle("Lurdan 1.01");
  setFixedSize(ClientWidth, ClientHeight);
  move(0, 0);
  setFont(TahomaOfHeight(10));
  setAutoFillBackground(true);

  ImagePaint = new TImage(FieldWidth, FieldHeight, this);
  ImagePaint->move(PictureMargin, PictureMargin);
  Label1 = MakeLabel("Rechtecke per Click: ", 608, 78);
  // The underscores here and in the other value labels are placeholders, which FormCreate replaces
  // before the constructor returns.
  Label_Numbers = MakeLabel("___", 707, 78);
  Label_area = MakeLabel("_________________", 610, 328);
  SetTextColor(Label_area, ScoreColor);
  // Fitting a label to its text costs more than a small generation: done once a frame.
  ScorePacer = std::make_unique<TFramePacer>(Label_area, [this] { Label_area->adjustSize(); });
  Label2 = MakeLabel("min. Überlagerungsfläche:", 608, 308);
  Label3 = MakeLabel("Mutationsrate:", 608, 277);
  Label_Mutate = MakeLabel("___", 707, 277);
  Label_Ready = MakeLabel("Programm bereit", 610, 352);
  Label_Ready->setFont(TahomaOfHeight(11, true));
  // MakeLabel fitted the label to the plain font, so it has to be fitted again for the bold one.
  Label_Ready->adjustSize();
  Label4 = MakeLabel("Variationsweite:", 608, 227);
  Label_Variation = MakeLabel("___", 707, 227);
  Label5 = MakeLabel("Rechteckgröße:", 608, 141);
  Label_Size = MakeLabel("___", 715, 141);
  Label6 = MakeLabel("Feldfläche ges.:", 608, 159);
  Label_gesArea = MakeLabel("___", 715, 159);
  Label8 = MakeLabel("Rechteckfläche ges.:", 608, 177);
  Label_gesRecht = MakeLabel("___", 715, 177);

  Button_createRecht = new QPushButton("Rechtecke erstellen", this);
  Button_createRecht->setGeometry(608, 12, 121, 21);
  Button_delete = new QPushButton("Rechtecke löschen", this);
  Button_delete->setGeometry(608, 384, 121, 25);
  ScrollBar_Numbers = new TScrollBar(1, 100, 15, this);
  ScrollBar_Numbers->setGeometry(608, 60, 121, 16);
  ScrollBar_Mutate = new TScrollBar(0, 50, 1, this);
  ScrollBar_Mutate->setGeometry(608, 256, 121, 16);
  ScrollBar_Variantion = new TScrollBar(1, 100, 1, this);
  ScrollBar_Variantion->setGeometry(608, 207, 121, 16);
  ScrollBar_Size = new TScrollBar(0, 100, 61, this);
  ScrollBar_Size->setGeometry(608, 118, 121, 16);
  // Each call puts its second control right after its first, so the chain has to be built from
  // front to back.
  setTabOrder(Button_createRecht, Button_delete);
  setTabOrder(Button_delete, ScrollBar_Numbers);
  setTabOrder(ScrollBar_Numbers, ScrollBar_Mutate);
  setTabOrder(ScrollBar_Mutate, ScrollBar_Variantion);
  setTabOrder(ScrollBar_Variantion, ScrollBar_Size);

  ApplicationEvents1 = new TApplicationEvents(this);

  connect(Button_createRecht, &QPushButton::clicked, this, &TForm1::Button_createRechtClick);
  connect(Button_delete, &QPushButton::clicked, this, &TForm1::Button_deleteClick);
  connect(ScrollBar_Numbers, &QScrollBar::valueChanged, this, &TForm1::ScrollBar_NumbersChange);
  connect(ScrollBar_Mutate, &QScrollBar::valueChanged, this, &TForm1::ScrollBar_MutateChange);
  connect(ScrollBar_Variantion, &QScrollBar::valueChanged, this,
          &TForm1::ScrollBar_VariantionChange);
  connect(ScrollBar_Size, &QScrollBar::valueChanged, this, &TForm1::ScrollBar_SizeChange);
  ApplicationEvents1->OnIdle = [this](QObject* sender, bool& done) {
    ApplicationEvents1Idle(sender, done);
  };

  // Comes last because it reads the sliders' positions and the picture's size and writes to the
  // labels, which must all exist by then.
  FormCreate();
}

void TForm1::FormCreate() {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, WindowColor);
  setPalette(palette);
  SetCaption(Label_Numbers, QString::number(ScrollBar_Numbers->Position()));
  // Counts as a score of 0 for the idle handler, so no run starts by itself as long as StopScore
  // is not negative.
  SetCaption(Label_area, "0");
  SetCaption(Label_Mutate, QString::number(ScrollBar_Mutate->Position()));
  SetCaption(Label_Variation, QString::number(ScrollBar_Variantion->Position()));
  SetCaption(Label_Size, QString::number(ScrollBar_Size->Position()));
  SetCaption(Label_gesArea, QString::number(ImagePaint->width() * ImagePaint->height()));
  ShowTotalSquareArea();
  CreateBuffer();
}

void TForm1::Button_createRechtClick() {
  SetStatus("Optimierung läuft ...", RunningColor);
  ClearAll();
  SeedPopulation();
  RunGeneration();
  // The idle handler reports Done while no run is going on, so it has to be woken to take over
  // after the first generation.
  ApplicationEvents1->Wake();
}

void TForm1::Button_deleteClick() {
  ShowReady();
  ClearAll();
}

void TForm1::ScrollBar_NumbersChange() {
  SetCaption(Label_Numbers, QString::number(ScrollBar_Numbers->Position()));
  ShowTotalSquareArea();
}

void TForm1::ScrollBar_SizeChange() {
  SetCaption(Label_Size, QString::number(ScrollBar_Size->Position()));
  ShowTotalSquareArea();
}

// Only the caption needs updating: the search reads the slider itself through MutatePosition, and
// the squares' total area does not depend on this value.
void TForm1::ScrollBar_MutateChange() {
  SetCaption(Label_Mutate, QString::number(ScrollBar_Mutate->Position()));
}

void TForm1::ScrollBar_VariantionChange() {
  SetCaption(Label_Variation, QString::number(ScrollBar_Variantion->Position()));
}

// The score label is the loop's only state: above StopScore a run is going on.
void TForm1::ApplicationEvents1Idle(QObject* /*Sender*/, bool& Done) {
  Done = false;
  // A score equal to StopScore ends the run. Text that is not a plain whole number reads as 0
  // here.
  if (Label_area->text().toInt() > StopScore) {
    RunGeneration();
  } else {
    Done = true;
  }
}

void TForm1::ShowScore(int score) {
  // The number is written without group separators, since the idle handler would read "47.787" as
  // 0 and end the run. The callback holds score by reference, so Change must call it before
  // returning and cannot keep it for later.
  ScorePacer->Change([&] { Label_area->setText(QString::number(score)); });
}

void TForm1::ShowReady() { SetStatus("Programm bereit", TextColor); }

// The top margin makes room for the accents, and moving the label up by the same amount keeps the
// text where the caller asked: top 78 puts the label at 76 and its text at 78. The size is fitted
// last because font and margin both affect it. The window is the label's parent and deletes it.
QLabel* TForm1::MakeLabel(const char* text, int left, int top) {
  auto* label = new QLabel(QString::fromUtf8(text), this);
  label->setFont(TahomaOfHeight(11));
  SetTextColor(label, TextColor);
  label->setContentsMargins(0, AccentRoom, 0, 0);
  label->move(left, top - AccentRoom);
  label->adjustSize();
  return label;
}

void TForm1::SetStatus(const char* text, const QColor& color) {
  SetTextColor(Label_Ready, color);
  SetCaption(Label_Ready, QString::fromUtf8(text));
}

// What the squares of one layout cover when none overlaps: n squares of side 2s.
void TForm1::ShowTotalSquareArea() {
  // The slider gives half a side: at size 61 and number 15 the side is 122, and the total is 122 *
  // 122 * 15 = 223260. Both sliders' handlers call this, as either one changes the result.
  const long double side = 2 * ScrollBar_Size->Position();
  const std::int64_t total = Round(side * side * ScrollBar_Numbers->Position());
  SetCaption(Label_gesRecht, QString::number(total));
}
