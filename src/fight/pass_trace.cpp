#include "fight/fight_checksum.h"
#include "fight/form1.h"
#include "platform/forms.h"
#include "platform/trace.h"

namespace talvara {
namespace {
void AddFighter(platform::JsonLine& line, const char* prefix, const Fighter& f) {
    auto key = [&](const char* name) { return std::string(prefix) + name; };
    line.Int(key("X"), f.X).Int(key("Y"), f.Y).Int(key("State"), f.State).Int(key("Tick"), f.Tick);
    line.Bool(key("IdlePose"), f.IdlePose).Int(key("IdleCell"), f.IdleCell);
    line.Int(key("WalkForwardCell"), f.WalkForwardCell).Int(key("WalkBackCell"), f.WalkBackCell);
    line.Int(key("PunchCell"), f.PunchCell).Int(key("KickCell"), f.KickCell);
    line.Int(key("CrouchKickCell"), f.CrouchKickCell).Int(key("CrouchPunchCell"), f.CrouchPunchCell);
    line.Int(key("JumpCell"), f.JumpCell).Int(key("JumpKickCell"), f.JumpKickCell);
    line.Int(key("JumpForwardCell"), f.JumpForwardCell).Int(key("JumpBackCell"), f.JumpBackCell);
    line.Int(key("KnockDownCell"), f.KnockDownCell).Int(key("HurtCell"), f.HurtCell);
    line.Int(key("WinnerCell"), f.WinnerCell).Int(key("LoserCell"), f.LoserCell);
    line.Int(key("SpecialCell"), f.SpecialCell).Int(key("ProjectileX"), f.ProjectileX);
    line.Bool(key("ProjectileInFlight"), f.ProjectileInFlight);
}
}  // namespace

void Form1::TracePass() const {
    // A script may wait for this pass as well as read it.
    platform::Application::Get().GetBackend().Reach({platform::Milestone::Kind::Pass, {}, Fight.Pass});
    platform::Trace& trace = platform::Trace::Get();
    if (!trace.Enabled()) return;
    platform::JsonLine line = trace.Event("pass");
    line.Int("n", Fight.Pass);
    AddFighter(line, "Player1", Fight.Player1);
    AddFighter(line, "Player2", Fight.Player2);
    line.Int("Player1Damage", Fight.Player1Damage).Int("Player2Damage", Fight.Player2Damage);
    line.Str("Player1Flags", Fight.Player1Flags.Letters()).Str("Player2Flags", Fight.Player2Flags.Letters());
    line.Int("StageScroll", Fight.StageScroll).Int("BackdropScroll", Fight.BackdropScroll);
    line.Int("CloudScroll", Fight.CloudScroll).Int("CloudTick", Fight.CloudTick);
    line.Int("TimeTens", Fight.TimeTens).Int("TimeOnes", Fight.TimeOnes);
    line.Bool("FightActive", Fight.FightActive).Bool("FightRunning", Fight.FightRunning).Bool("Paused", Fight.Paused);
    line.Bool("FrameStarted", Fight.FrameStarted).Bool("Player1Lost", Fight.Player1Lost);
    line.Int("OpponentLevel", Fight.OpponentLevel).Int("KickHoldCount", Fight.KickHoldCount);
    line.Str("Checksum", ChecksumText(Checksum(Fight)));
    if (Training.On()) line.Raw("Training", Training.TraceJson());
    trace.Write(line);
}

}  // namespace talvara
