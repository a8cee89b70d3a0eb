-- The sample database "ledger": what a dump leaves out unless asked for
-- routines. A function, a procedure that inserts through a trigger calling
-- the function, and a view over the function; restored without its
-- routines, the trigger and the view cannot be created or read. The account
-- that may dump it is created by `mariadb-sandbox load-ledger`, not here.

SET NAMES utf8mb4;
CREATE DATABASE ledger CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
USE ledger;

CREATE TABLE `訂單` (
  id INT PRIMARY KEY,
  `金額` DECIMAL(10, 2) NOT NULL,
  `含稅` DECIMAL(10, 2) NULL
);

CREATE FUNCTION `稅`(amount DECIMAL(10, 2)) RETURNS DECIMAL(10, 2) DETERMINISTIC
  RETURN ROUND(amount * 1.05, 2);

CREATE PROCEDURE `加單`(IN order_id INT, IN amount DECIMAL(10, 2))
  INSERT INTO `訂單` (id, `金額`) VALUES (order_id, amount);

CREATE TRIGGER `算稅` BEFORE INSERT ON `訂單` FOR EACH ROW
  SET NEW.`含稅` = `稅`(NEW.`金額`);

CALL `加單`(1, 100.00);
CALL `加單`(2, 19.99);
CALL `加單`(3, 0.01);

CREATE VIEW `含稅單` AS SELECT id, `稅`(`金額`) AS `總額` FROM `訂單`;
