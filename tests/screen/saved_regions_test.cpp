// The stack of saved regions: boxes over boxes, restores in turn, and saves
// that fail for lack of memory staying paired with their restores.
#include "screen_fixture.h"

namespace korvan {
namespace {

TEST_F(ScreenTest, TwoBoxesRestoredInTurnLeaveTheScreenAsBefore) {
  FillPattern();
  const auto original = Snapshot();
  screen.SaveRegion({10, 5, 30, 10});
  screen.FillRect({10, 5, 30, 10}, ' ', 0x07);
  screen.DrawFrame({10, 5, 30, 10}, kDoubleFrame, 0x07);
  const auto withFirst = Snapshot();
  screen.SaveRegion({20, 8, 40, 6});
  screen.FillRect({20, 8, 40, 6}, '*', 0x70);
  screen.RestoreRegion();
  EXPECT_EQ(Snapshot(), withFirst);
  screen.RestoreRegion();
  EXPECT_EQ(Snapshot(), original);
  EXPECT_EQ(screen.SavedCount(), 0);
  EXPECT_EQ(machine.dos.heap.Used(), 0u);
}

TEST_F(ScreenTest, SaveStoresTheClippedRectangle) {
  FillPattern();
  const auto original = Snapshot();
  screen.SaveRegion({75, 22, 20, 20});
  ASSERT_EQ(screen.SavedCount(), 1);
  EXPECT_EQ(screen.state().last->rect, (ScreenRect{75, 22, 5, 3}));
  screen.FillRect({0, 0, 80, 25}, ' ', 0x07);
  screen.RestoreRegion();
  EXPECT_EQ(Cell(75, 22), original[22 * 80 + 75]);
  EXPECT_EQ(Cell(79, 24), original[24 * 80 + 79]);
  EXPECT_EQ(Cell(74, 22), 0x0720);
}

TEST_F(ScreenTest, RestoreWithNothingSavedDoesNothing) {
  FillPattern();
  const auto before = Snapshot();
  screen.RestoreRegion();
  screen.DiscardRegion();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ScreenTest, DiscardPopsWithoutDrawing) {
  FillPattern();
  screen.SaveRegion({0, 0, 10, 1});
  screen.FillRect({0, 0, 10, 1}, '-', 0x07);
  const auto drawn = Snapshot();
  screen.DiscardRegion();
  EXPECT_EQ(Snapshot(), drawn);
  EXPECT_EQ(screen.SavedCount(), 0);
}

TEST_F(ScreenTest, FailedSaveIsPairedWithItsOwnRestore) {
  FillPattern();
  const auto original = Snapshot();
  screen.SaveRegion({0, 0, 40, 10});  // the outer box saves
  screen.FillRect({0, 0, 40, 10}, '1', 0x07);
  const auto withOuter = Snapshot();
  // Memory runs out: the inner box's save fails.
  machine.dos.heap.SetBudget(machine.dos.heap.Used());
  screen.SaveRegion({5, 2, 10, 3});
  EXPECT_EQ(screen.SavedCount(), 1);
  screen.FillRect({5, 2, 10, 3}, '2', 0x07);
  // The inner restore must not put the outer box's region back.
  screen.RestoreRegion();
  EXPECT_EQ(screen.SavedCount(), 1);
  EXPECT_EQ(Cell(5, 2), 0x0732);
  EXPECT_EQ(Cell(0, 0), withOuter[0]);
  machine.dos.heap.SetBudget(pc::DosHeap::kDefaultBudget);
  screen.RestoreRegion();
  EXPECT_EQ(screen.SavedCount(), 0);
  EXPECT_EQ(Snapshot()[0], original[0]);
  EXPECT_EQ(Cell(39, 9), original[9 * 80 + 39]);
}

TEST_F(ScreenTest, FailedSavesOnAnEmptyStackAndBetweenGoodOnes) {
  FillPattern();
  const auto original = Snapshot();
  // A budget too small for even one record: the first save fails.
  machine.dos.heap.SetBudget(16);
  screen.SaveRegion({0, 0, 5, 5});
  machine.dos.heap.SetBudget(pc::DosHeap::kDefaultBudget);
  screen.SaveRegion({0, 0, 5, 5});  // A
  screen.FillRect({0, 0, 5, 5}, 'A', 0x07);
  const auto afterA = Snapshot();
  // Room for the record but not for the cells: B fails after its record.
  machine.dos.heap.SetBudget(machine.dos.heap.Used() + pc::DosHeap::Cost(sizeof(SavedRegion)));
  screen.SaveRegion({0, 0, 5, 5});  // B fails
  EXPECT_EQ(machine.dos.heap.Used(), machine.dos.heap.Budget() - pc::DosHeap::Cost(sizeof(SavedRegion)));
  machine.dos.heap.SetBudget(pc::DosHeap::kDefaultBudget);
  screen.SaveRegion({0, 0, 5, 5});  // C
  screen.FillRect({0, 0, 5, 5}, 'C', 0x07);
  screen.RestoreRegion();  // C
  EXPECT_EQ(Snapshot(), afterA);
  screen.RestoreRegion();  // B: nothing
  EXPECT_EQ(Snapshot(), afterA);
  screen.RestoreRegion();  // A
  EXPECT_EQ(Snapshot(), original);
  screen.FillRect({0, 0, 5, 5}, 'Z', 0x07);
  const auto last = Snapshot();
  screen.RestoreRegion();  // the first failed save: nothing
  screen.RestoreRegion();  // unbalanced: nothing
  EXPECT_EQ(Snapshot(), last);
  EXPECT_EQ(machine.dos.heap.Used(), 0u);
}

TEST_F(ScreenTest, DoneVideoFreesEverySavedRegion) {
  screen.SaveRegion({0, 0, 80, 25});
  screen.SaveRegion({0, 0, 10, 10});
  EXPECT_GT(machine.dos.heap.Used(), 0u);
  screen.DoneVideo();
  EXPECT_EQ(screen.SavedCount(), 0);
  EXPECT_EQ(machine.dos.heap.Used(), 0u);
}

}  // namespace
}  // namespace korvan
