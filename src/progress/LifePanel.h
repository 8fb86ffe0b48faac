#pragma once
// LifePanel: the lives counter. It holds the stored count and the time the next
// life is due, runs the refill timer and shows the count, the time to the next
// life (or "Full") and a short floating "+N" or "-1".
//
// Callers that spend or give lives play the animation first and then set the
// count; the animation does not change it. (For now the count is stored and read;
// the panel, its timer and its animations come with the lives.)

#include "engine/Singleton.h"

namespace quillrow {

class LifePanel : public SingletonComponent<LifePanel> {
public:
	static constexpr int MaxLife = 5;

	static int LifeCount();
	static void SetLifeCount(int value);

	void AddAnim(int amount);
	void DeductAnim();
};

}  // namespace quillrow
