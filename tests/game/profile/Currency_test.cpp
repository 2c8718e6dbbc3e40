/*
 * Checks the arithmetic of game::Currency: adding and subtracting by type, counting keys, and
 * moving a level's temporary coins into the balance.
 */
#include "game/profile/Currency.h"

#include <gtest/gtest.h>

using game::Currency;
using game::CurrencyType;

TEST(Currency, AddAndMinusByType) {
    Currency c;
    c.AddCurrency(10, CurrencyType::SoftCoin);
    c.AddCurrency(4, CurrencyType::HardCoin);
    // Key and None amounts are ignored by both calls, so collectedKey stays 0; keys change through
    // AddKey and DecKey.
    c.AddCurrency(99, CurrencyType::KeyCoin);
    c.AddCurrency(99, CurrencyType::None);
    c.MinusCurrency(15, CurrencyType::SoftCoin);  // no lower bound
    c.MinusCurrency(1, CurrencyType::HardCoin);
    c.MinusCurrency(1, CurrencyType::KeyCoin);
    c.AddTMPCurrency(7);
    EXPECT_EQ(c._soft, -5);
    EXPECT_EQ(c._hard, 3);
    EXPECT_EQ(c._softTmp, 7);
    EXPECT_EQ(c.collectedKey, 0);
}

TEST(Currency, KeysHaveNoCapAndRaiseChangeKeyAction) {
    Currency c;
    int raised = 0;
    // The action is static, so the handler must be removed before the local counter it refers to
    // goes away. It fires once per call, whatever the amount.
    Currency::ChangeKeyAction.Subscribe(&c, 0, [&] { ++raised; });
    c.AddKey(2);
    c.AddKey(3);
    c.DecKey();
    Currency::ChangeKeyAction.Unsubscribe(&c, 0);
    EXPECT_EQ(c.collectedKey, 4);
    EXPECT_EQ(raised, 3);
}

TEST(Currency, SaturatesAtTheInt32Limits) {
    Currency c;
    c._soft = 2147483600;
    c.AddCurrency(1000, CurrencyType::SoftCoin);
    EXPECT_EQ(c._soft, 2147483647);
    c._hard = -2147483600;
    c.MinusCurrency(1000, CurrencyType::HardCoin);
    // Written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(c._hard, -2147483647 - 1);
}

TEST(Currency, BankingTheLevelsCoinsMovesThemOnceAndSaturates) {
    Currency c;
    c._soft = 2147483600;
    c._softTmp = 100;
    // The return value is the full temporary amount, although just 47 of the 100 coins fit below
    // the limit.
    EXPECT_EQ(c.BankTMPCurrency(), 100);
    EXPECT_EQ(c._soft, 2147483647);
    EXPECT_EQ(c._softTmp, 0);
    EXPECT_EQ(c.BankTMPCurrency(), 0);
    EXPECT_EQ(c._soft, 2147483647);
    c.AddTMPCurrency(5);
    c.ClearTMPCurrency();
    EXPECT_EQ(c._softTmp, 0);
    EXPECT_EQ(c._soft, 2147483647) << "dropped, not banked";
}
