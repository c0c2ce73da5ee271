// The heroine's voice: streamed lines played from files of their own into
// the voice slots, and short reaction clips of the voice-clip pool chosen by
// small rules with random variants and chance tests. A new clip always cuts
// off the one playing.
#pragma once

class DungeonSession;

// Streamed lines ("sound\vo\" + heroine + word (+ digit) + ".ogg").
void PlayTunneloVoice();
void PlayBossVoice();
void PlayHyperVoice();
void PlayWaitVoice(int k);
void PlayNonlinearVoice();
void PlayLetsVoice(int heroine);   // heroine 0 or 1, else nothing
void PlayOptionVoice(int heroine);  // heroine 0 or 1, else nothing
void PlayByeVoice(int volume);
void PlayGoVoice();

// Reaction clips.
void PlayVoiceClip30Or31();
void PlayVoiceClip26Or32();
void PlayVoiceClip32Or33();
void PlayVoiceClip21To24();
void PlayItemVoiceClip(int itemId);
void PlayVoiceClip0To2();
void PlayVoiceClipByState(int state);
void PlayVoiceClip3Or4();
void PlayVoiceClipFromList();
void PlayVoiceClip26Or27();
void PlayVoiceClip34To37(const DungeonSession* s);
void PlayVoiceClipHeroine1(const DungeonSession* s);
void PlayVoiceClip38To40(const DungeonSession* s);
void PlayVoiceClip55To57(const DungeonSession* s);
void PlayVoiceClip41To43(const DungeonSession* s);
// True when it spoke (only while none of clips 0 … 43 is busy).
bool PlayVoiceClip44();
