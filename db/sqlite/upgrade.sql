-- Brings a database made by an earlier version of schema.sql up to date; run each statement once,
-- on a database that lacks what it adds (init-db makes new databases complete).

-- A stored form keeps the path of the page that committed it.
ALTER TABLE FormValidator ADD COLUMN PagePath varchar(400) NULL COLLATE NOCASE
    CONSTRAINT "FormValidator.PagePath varchar(400)" CHECK (length(PagePath) <= 400);

-- Sign-in accounts of the site: members (member_ref names whose records they are) and the membership
-- office (role 'staff'). Passwords are kept only as Argon2id hashes; demo_only 'Y' marks the accounts
-- of the demo data, which a real site never keeps.
CREATE TABLE IF NOT EXISTS site_account (
    site_account_ref INTEGER PRIMARY KEY AUTOINCREMENT,
    email_address varchar(200) NOT NULL COLLATE NOCASE,
    password_hash varchar(200) NOT NULL,
    role varchar(10) NOT NULL COLLATE NOCASE CHECK (role IN ('member', 'staff')),
    member_ref int NULL,
    display_name varchar(200) NULL COLLATE NOCASE,
    demo_only char(1) NULL COLLATE NOCASE
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_site_account_email ON site_account (email_address);
