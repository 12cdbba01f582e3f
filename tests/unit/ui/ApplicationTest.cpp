/*
 * Tests how the application builds forms and runs its loop. CreateForm sets the global reference
 * before the constructor body runs and runs OnCreate after it. The first form made becomes the
 * main form, with a window but hidden. A constructor exception undoes the whole creation, while an
 * OnCreate exception becomes a single error message box. Run shows the main form and returns once
 * it closes; the fixture closes it from a timer tick.
 */
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"

namespace {

// Order of start-up events seen by the form classes; SetUp clears it because it outlives each
// test.
std::vector<std::string> Steps;
// When set, FormCreate throws after recording its step, so the OnCreate error path can be driven
// without a second form class.
bool FailInCreate = false;

class TStartForm;
// The reference handed to CreateForm; the constructor compares it with this to see whether it was
// assigned before the body ran.
TStartForm* StartForm1 = nullptr;

// Records where the start-up steps find the form.
class TStartForm : public TForm {
 public:
  explicit TStartForm(TComponent* owner) : TForm(owner) {
    // Equality with this proves CreateForm stored the new object in the caller's pointer before
    // the constructor body started.
    Steps.push_back(StartForm1 == this ? "body: reference set" : "body: no reference");
    OnCreate = TNotifyEvent::Bind(this, &TStartForm::FormCreate);
    Steps.push_back("body: end");
  }
  void FormCreate(TObject*) {
    // Counts as early only with no main form yet and no window, that is, OnCreate runs before
    // CreateForm makes the form main and allocates its handle.
    const bool early = Application->MainForm() == nullptr && !HandleAllocated();
    Steps.push_back(early ? "OnCreate: not main yet" : "OnCreate: main already");
    if (FailInCreate) throw Exception("画像を読み込めません");
  }
};

class TBrokenForm;
TBrokenForm* BrokenForm1 = nullptr;

class TBrokenForm : public TForm {
 public:
  explicit TBrokenForm(TComponent* owner) : TForm(owner) {
    Steps.push_back(BrokenForm1 == this ? "body: reference set" : "body: no reference");
    // Records the step first, so the test can see that the reference was set and then put back to
    // null after the throw.
    throw EInvalidOperation("broken");
  }
};

class ApplicationTest : public UiTest {
 protected:
  // The globals live across tests, so each must be reset here; the title is what an exception
  // report uses as its caption.
  void SetUp() override {
    Steps.clear();
    FailInCreate = false;
    StartForm1 = nullptr;
    Application->SetTitle("ピップスニップ×４");
  }

  // Closes the main form from a timer tick once the loop runs, noting whether it showed.
  void CloseFromTick(bool& wasShowing) {
    // Owned by the main form; interval 1 lets it fire on the loop's first pass.
    auto* timer = new TTimer(Application->MainForm());
    timer->SetInterval(1);
    timer->SetOnTimer(TNotifyEvent([&wasShowing, timer](TObject*) {
      // Disabled first so the tick acts once even if the loop turns again while closing.
      timer->SetEnabled(false);
      // Read before Close, so it tells whether Run had shown the form.
      wasShowing = Application->MainForm()->Showing();
      Application->MainForm()->Close();
    }));
  }
};

TEST_F(ApplicationTest, CreateFormSetsTheReferenceFirstAndRunsOnCreateAfterTheConstructor) {
  Application->CreateForm(&StartForm1);
  ASSERT_NE(StartForm1, nullptr);
  EXPECT_EQ(Steps, (std::vector<std::string>{"body: reference set", "body: end", "OnCreate: not main yet"}));
  EXPECT_EQ(Application->MainForm(), StartForm1);
  // The main form gets its window at creation but stays hidden until Run.
  EXPECT_TRUE(StartForm1->HandleAllocated());
  EXPECT_FALSE(StartForm1->Visible());
  EXPECT_EQ(StartForm1->Owner(), Application);

  // A second form is not the main one and gets no window yet.
  TForm* second = nullptr;
  Application->CreateForm(&second);
  EXPECT_EQ(Application->MainForm(), StartForm1);
  EXPECT_FALSE(second->HandleAllocated());
}

TEST_F(ApplicationTest, ConstructorExceptionResetsTheReferenceAndPassesOn) {
  const int before = Application->ComponentCount();
  EXPECT_THROW(Application->CreateForm(&BrokenForm1), EInvalidOperation);
  EXPECT_EQ(Steps, std::vector<std::string>{"body: reference set"});
  EXPECT_EQ(BrokenForm1, nullptr);
  // The failed form must not stay among the application's components.
  EXPECT_EQ(Application->ComponentCount(), before);
  EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(ApplicationTest, OnCreateExceptionIsReportedOnceAndTheFormStillRuns) {
  FailInCreate = true;
  Application->CreateForm(&StartForm1);
  ASSERT_EQ(Desktop().MessageBoxesShown().size(), 1u);
  const TMessageBoxRequest& report = Desktop().MessageBoxesShown()[0];
  // The report gains a full stop and takes the application title as caption.
  EXPECT_EQ(report.Text, "画像を読み込めません.");
  EXPECT_EQ(report.Caption, "ピップスニップ×４");
  EXPECT_EQ(report.Icon, mbiError);
  ASSERT_EQ(report.Buttons.size(), 1u);
  EXPECT_EQ(report.Buttons[0].Text, "OK");
  EXPECT_EQ(Application->MainForm(), StartForm1);

  bool wasShowing = false;
  CloseFromTick(wasShowing);
  Application->Run();
  EXPECT_TRUE(wasShowing);
  // Running the form does not report the OnCreate failure a second time.
  EXPECT_EQ(Desktop().MessageBoxesShown().size(), 1u);
}

TEST_F(ApplicationTest, RunShowsTheMainFormWhereItStandsAndCloseEndsIt) {
  Application->CreateForm(&StartForm1);
  // A left edge off the screen must be kept as is when Run shows the form.
  StartForm1->SetBounds(-620, 84, 200, 150);
  bool wasShowing = false;
  CloseFromTick(wasShowing);
  Application->Run();
  EXPECT_TRUE(wasShowing);
  EXPECT_TRUE(Application->Terminated());
  const THeadlessWindow* native = Desktop().Window(Application->WindowManager().NativeId(StartForm1->Handle()));
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(native->Bounds, Bounds(-620, 84, 200, 150));
}

TEST_F(ApplicationTest, CloseOnAnotherFormHidesItAndTheLoopGoesOn) {
  TForm* main = nullptr;
  TForm* second = nullptr;
  Application->CreateForm(&main);
  Application->CreateForm(&second);
  second->Show();
  ASSERT_TRUE(second->Showing());
  second->Close();
  EXPECT_FALSE(second->Visible());
  EXPECT_FALSE(Application->Terminated());
}

TEST_F(ApplicationTest, TheSystemCloseRequestClosesTheMainForm) {
  Application->CreateForm(&StartForm1);
  // Queued before Run; Run handles it, closes the main form and returns.
  Desktop().InjectEvent(TInputEvent::CloseRequest(Application->WindowManager().NativeId(StartForm1->Handle())));
  Application->Run();  // returns once the request is handled
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(ApplicationTest, RunWithoutMainFormReturnsAtOnce) {
  Application->Run();
  // With no main form, Run returns without marking the application terminated.
  EXPECT_FALSE(Application->Terminated());
}

TEST_F(ApplicationTest, ExceptionReportAddsAFullStopWhenTheLastCharacterSortsAfterIt) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"Bad picture", "Bad picture."},
      {"JPEG エラー #42", "JPEG エラー #42."},
      {"ファイル /tmp/a.jpg を作成できません", "ファイル /tmp/a.jpg を作成できません."},
      {"Already done.", "Already done."},
      {"Stop!", "Stop!"},
      {"(at AutoSizeArrange)", "(at AutoSizeArrange)"},
      {"one, two,", "one, two,"},
      {"path/", "path/."},
      {"", ""},
  };
  // A stop is added when the last byte sorts after '.' (0x2E): 'e', the multibyte kana and '/'
  // (0x2F) do; '!' (0x21), ')' (0x29), ',' (0x2C) and '.' itself do not, and an empty message
  // stays empty.
  for (const auto& c : cases) {
    Application->ShowException(Exception(c.message));
    EXPECT_EQ(Desktop().MessageBoxesShown().back().Text, c.shown) << c.message;
  }
}

}  // namespace
