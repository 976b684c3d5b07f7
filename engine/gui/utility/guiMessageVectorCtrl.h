#pragma once
// Shows the lines of one attached message vector, word-wrapped to its width with an
// indent for continuation lines. Words that start with an allowed scheme and "://"
// are drawn in the match colour, underlined, and a click on one is reported to script
// ("urlClickCallback"). Inside a scroll view it stays scrolled to the bottom while
// lines arrive, unless the user scrolled up.
#include "gui/core/guiControl.h"
#include "gui/utility/messageLayout.h"
#include "gui/utility/messageVector.h"

#include <vector>

class GuiMessageVectorCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   /// One message as laid out: its special words, its physical lines and their segments.
   struct LaidOutMessage
   {
      std::vector<MessageLayout::Special> specials;
      std::vector<MessageLayout::Range> lines;
      std::vector<std::vector<MessageLayout::Segment>> segments; ///< per physical line
      U32 firstLine = 0; ///< physical line number over all messages
   };
   struct Hit
   {
      S32 message = -1;
      S32 special = -1;
      bool operator==(const Hit& other) const { return message == other.message && special == other.special; }
   };

   GuiMessageVectorCtrl();
   ~GuiMessageVectorCtrl() override;
   static void initPersistFields();

   void onRemove() override;
   void parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent) override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;

   // What the attached vector tells.
   virtual void lineInserted(U32 index);
   virtual void lineDeleted(U32 index);
   virtual void vectorDeleted();

   /// False for no vector or while asleep; the vector's lines are laid out at once.
   bool attach(MessageVector* vector);
   void detach();
   MessageVector* getAttachedVector() const { return mVector; }

   U32 getMessageCount() const { return U32(mMessages.size()); }
   const LaidOutMessage& getMessage(U32 index) const { return mMessages[index]; }
   /// The message and special word under a point in the view's own coordinates.
   Hit hitTest(Point2I local) const;

   DECLARE_CONOBJECT(GuiMessageVectorCtrl);

private:
   static void routeMessage(void* key, MessageVector::MessageCode message, U32 argument);
   /// Unsubscribes from the attached vector (which replays the deletion of every line).
   void unsubscribe();
   S32 lineHeight() const;
   /// Numbers the physical lines from the message at `from` on and sizes the view to them.
   void renumberAndResize(U32 from);
   void drawLine(const char* text, const std::vector<MessageLayout::Segment>& segments, Point2I at,
                 ColorI& running);

   SimObjectPtr<MessageVector> mVector;
   S32 mLineSpacing;
   S32 mLineContinuationIndent;
   const char* mAllowedMatches[MessageLayout::MaxAllowedMatches];
   ColorI mSpecialColor;
   S32 mMaxColorIndex;
   bool mMouseDown;
   Hit mPressed;
   ColorI mShadowColor;
   Point2I mShadowOffset;
   std::vector<LaidOutMessage> mMessages;
};
